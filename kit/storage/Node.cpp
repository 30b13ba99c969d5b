/*
 * Copies of a node each own a duplicated descriptor, closed by Unset, which Adopt runs before
 * taking a new one.
 */
#include "kit/storage/Node.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

BNode::BNode(const BNode& node)
{
    ShareFrom(node);
}

BNode::~BNode()
{
    Unset();
}

BNode& BNode::operator=(const BNode& node)
{
    // Without this test, self-assignment would close the descriptor before duplicating it.
    if (this != &node) {
        Unset();
        ShareFrom(node);
    }
    return *this;
}

void BNode::Unset()
{
    if (fFd >= 0)
        close(fFd);
    fFd = -1;
    fStatus = B_NO_INIT;
}

void BNode::Adopt(int fd, status_t status)
{
    Unset();
    fFd = fd;
    fStatus = fd >= 0 ? B_OK : status;
}

void BNode::ShareFrom(const BNode& other)
{
    if (other.fFd < 0) {
        // Leaves fFd alone, so this node must hold no descriptor yet.
        fStatus = other.fStatus;
        return;
    }
    int fd = fcntl(other.fFd, F_DUPFD_CLOEXEC, 0);
    Adopt(fd, fd >= 0 ? B_OK : StatusFromErrno(errno));
}
