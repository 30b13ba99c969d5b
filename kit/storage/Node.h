#pragma once

#include "kit/support/SupportDefs.h"

// An open file system node: the descriptor it holds and the status of the last attempt to open
// it. Copies share the open file through a duplicated descriptor, so they see one file position.
class BNode {
public:
    BNode() = default;
    BNode(const BNode& node);
    virtual ~BNode();

    BNode& operator=(const BNode& node);

    // B_OK when the node is open, B_NO_INIT before it was set, otherwise why opening failed.
    status_t InitCheck() const { return fStatus; }

    // Closes the node; InitCheck then answers B_NO_INIT.
    void Unset();

protected:
    // Takes over an open descriptor, or records why there is none.
    void Adopt(int fd, status_t status);
    // Makes this node share other's open file; used by the copy operations.
    void ShareFrom(const BNode& other);

    int fFd = -1;
    status_t fStatus = B_NO_INIT;
};
