#pragma once

#include "kit/support/SupportDefs.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>

class BLooper;
class BMessage;

// A clipboard: a message whose fields hold the same data in different formats, shared by
// every thread of the application. be_clipboard, the "system" clipboard, is bound to the
// desktop's clipboard text, which it holds as "text/plain" of type B_MIME_TYPE: Lock reads the
// desktop's text, and Commit hands it the "text/plain" field. (On the headless display the
// desktop's clipboard lives in memory.)
//
// Write: Lock, Clear, Data()->AddData(...), Commit, Unlock. Read: Lock, Data()->FindData(...),
// Unlock. Data is null, and Clear, Commit and Revert fail with B_ERROR, unless the calling
// thread holds the lock. The lock is recursive.
class BClipboard {
public:
    // A clipboard named "system" is bound to the desktop's; any other is the application's own.
    explicit BClipboard(const char* name, bool transient = false);
    ~BClipboard();

    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    const char* Name() const { return fName.c_str(); }

    // Takes the lock and, for the outermost lock, brings the data up to date with the
    // desktop's clipboard.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // Empties the data message; nothing changes for others until Commit.
    status_t Clear();
    // Makes the data message the clipboard's content for everyone.
    status_t Commit();
    // Throws away the changes made since the last Commit (or since Lock).
    status_t Revert();

    BMessage* Data() const;
    // The looper that committed the data last, if it was committed from one.
    BLooper* DataSource() const;

    // How many times the content has been committed: by this application (LocalCount), and
    // by anyone, including changes of the desktop's clipboard (SystemCount).
    uint32 LocalCount() const;
    uint32 SystemCount() const;

private:
    bool IsSystem() const { return fName == "system"; }
    void LoadFromDesktop();
    bool HoldsLock() const;

    std::string fName;
    mutable std::recursive_mutex fMutex;
    std::thread::id fOwner;
    int32 fLockCount;
    // The content as last committed, and the copy that the lock holder edits.
    std::unique_ptr<BMessage> fCommitted;
    std::unique_ptr<BMessage> fData;
    // The desktop's text as it was when this clipboard last read or wrote it; when the
    // desktop shows other text, someone else has copied since.
    std::string fDesktopText;
    BLooper* fDataSource;
    uint32 fLocalCount;
    uint32 fSystemCount;
};

extern BClipboard* be_clipboard;
