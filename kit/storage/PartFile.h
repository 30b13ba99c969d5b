#pragma once

#include "kit/support/SupportDefs.h"

#include <signal.h>

#include <string>
#include <vector>

// A file that appears whole or not at all. It is written under a temporary name of its own and
// takes its name only when committed; a file that already has that name is left exactly as it
// was until then, and for good when the file is let go uncommitted.
//
// The temporary file is made new (never opened through a link or over a file that is there),
// and removed again when the object goes uncommitted, and, once RemoveOnSignals has been
// called, when the process is ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE. Only SIGKILL and a crash
// leave it behind.
class PartFile {
public:
    PartFile() = default;
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // What becomes of a link at the name.
    enum LinkRule {
        // The link itself is replaced, never the file it points to: for a name the program
        // chose, where a link may have been planted.
        kReplaceLink,
        // The link is followed (by the kernel's rules, which keep a link in a shared folder
        // from leading another user's program on) to the regular file it leads to, which is
        // replaced; the link stays as it is: for a name the user gave.
        kFollowLink,
    };

    // Makes a new hidden file beside `path`, ".NAME.part-PID-N" (NAME shortened when the whole
    // would pass the folder's limit on names), to be renamed over `path` by Commit; with
    // kFollowLink and a link at `path`, beside the file the link leads to, to be renamed over
    // that. Only a new name, a regular file or (with kReplaceLink) a link is ever replaced.
    // B_IS_A_DIRECTORY for a folder or a path that ends in a slash, B_BAD_TYPE for a device,
    // a pipe or a socket (or a link to one), B_FILE_NOT_FOUND for a link followed that leads
    // to no file, B_NAME_TOO_LONG when NAME itself is longer than the folder allows, or the
    // file system's error. Nothing is made when the name is refused.
    status_t SetTo(const char* path, LinkRule links = kReplaceLink);
    // Makes a new file in `folder` named `prefix`, six random characters and `suffix`, which
    // no one can have made in advance: for folders every user writes to, such as /tmp. Commit
    // keeps it under that name. Its mode is 0600.
    status_t SetToUnique(const char* folder, const char* prefix, const char* suffix);

    // B_NO_INIT before SetTo, the first error of a write since, or B_OK.
    status_t InitCheck() const;

    // Appends to the file. The first error of a write is kept and returned by every later
    // Write, Close and Commit.
    status_t Write(const void* data, size_t length);
    // Writes the file out to the disk and closes it; it keeps its temporary name.
    status_t Close();
    // Closes the file and gives it its name.
    status_t Commit();

    bool IsCommitted() const { return fCommitted; }
    // The name the file has once committed (for a link followed, the name of the file it
    // leads to), and the one it has until then.
    const std::string& Path() const { return fPath; }
    const std::string& TemporaryPath() const { return fTemporary; }

    // Closes every file and gives each its name, all or none: when one cannot be renamed into
    // place, those renamed before it are put back, so that every file that had one of the
    // names keeps its contents (on a file system that cannot swap two names, a file already
    // replaced stays replaced). A name that has come to be held by a folder, a device, a pipe
    // or a socket since SetTo is refused as SetTo refuses it. Those four signals wait while the
    // names change. On an error, `failed` (when given) is the index of the file that caused it.
    static status_t CommitAll(const std::vector<PartFile*>& files, size_t* failed = nullptr);

    // From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE first remove every temporary file of the
    // process not yet committed, then take the effect they had before (ending the process, or the
    // handler that was set). A signal that was ignored stays ignored.
    static void RemoveOnSignals();
    // Holds SIGINT, SIGTERM, SIGHUP and SIGPIPE back in the calling thread from now on, and
    // returns the mask it had before (for ppoll and the like, to take them while waiting).
    // For a program whose commit is the last thing it does: called before the commit, a
    // signal that comes once the files are in place no longer ends the program as one that
    // failed; it is never taken, as the program ends with its own status.
    static sigset_t HoldSignals();

private:
    status_t Open(const std::string& temporary, int fd);
    void Forget();

    int fFd = -1;
    int fWriteError = 0;
    // Where the file's name is kept for the signal handler, or -1.
    int fSlot = -1;
    bool fCommitted = false;
    // Made by SetToUnique: the temporary name is the final one.
    bool fUnique = false;
    std::string fPath;
    std::string fTemporary;
};
