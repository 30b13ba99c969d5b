#pragma once

struct entry_ref;
struct stat;
class BNode;

// Decides which entries a file panel shows. Filter is called for each entry of the folder
// being shown, in the panel's thread, with the entry's stat (links followed) and a type:
// "application/x-vnd.Be-directory" for folders, "application/octet-stream" for anything
// else. No node is opened for it, so `node` is null.
class BRefFilter {
public:
    virtual ~BRefFilter() = default;
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* stat,
                        const char* mimeType) = 0;
};
