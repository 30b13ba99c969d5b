#include "kit/support/Clipboard.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"

#include <cstring>

namespace {

const char* const kTextType = "text/plain";

BClipboard sSystemClipboard("system");

} // namespace

// Constant-initialised, so it is valid even in other files' static initialisation.
BClipboard* be_clipboard = &sSystemClipboard;

BClipboard::BClipboard(const char* name, bool)
    : fName(name != nullptr ? name : ""), fLockCount(0), fCommitted(new BMessage()),
      fData(new BMessage()), fDataSource(nullptr), fLocalCount(0), fSystemCount(0)
{
}

BClipboard::~BClipboard() = default;

bool BClipboard::Lock()
{
    fMutex.lock();
    if (fLockCount++ == 0) {
        fOwner = std::this_thread::get_id();
        if (IsSystem())
            LoadFromDesktop();
        *fData = *fCommitted;
    }
    return true;
}

void BClipboard::Unlock()
{
    if (!HoldsLock())
        return;
    if (--fLockCount == 0)
        fOwner = std::thread::id();
    fMutex.unlock();
}

bool BClipboard::IsLocked() const
{
    return HoldsLock();
}

bool BClipboard::HoldsLock() const
{
    // A recursive try-lock succeeds only for the thread that holds the lock or when no one
    // does, so this answers for the calling thread without ever waiting.
    std::unique_lock<std::recursive_mutex> probe(fMutex, std::try_to_lock);
    return probe.owns_lock() && fLockCount > 0 && fOwner == std::this_thread::get_id();
}

void BClipboard::LoadFromDesktop()
{
    std::string text = Display::Current().ClipboardText();
    if (text == fDesktopText)
        return;
    // Someone else has copied since: their text replaces whatever this clipboard held.
    fDesktopText = text;
    fCommitted->MakeEmpty();
    fCommitted->what = 0;
    if (!text.empty())
        fCommitted->AddData(kTextType, B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
    fDataSource = nullptr;
    fSystemCount++;
}

status_t BClipboard::Clear()
{
    if (!HoldsLock())
        return B_ERROR;
    fData->MakeEmpty();
    fData->what = 0;
    return B_OK;
}

status_t BClipboard::Commit()
{
    if (!HoldsLock())
        return B_ERROR;
    *fCommitted = *fData;
    fDataSource = BLooper::LooperForThread(find_thread(nullptr));
    fLocalCount++;
    fSystemCount++;
    if (IsSystem()) {
        const void* data = nullptr;
        ssize_t length = 0;
        std::string text;
        if (fData->FindData(kTextType, B_MIME_TYPE, &data, &length) == B_OK && length > 0) {
            text.assign(static_cast<const char*>(data), static_cast<size_t>(length));
            // Some writers count a terminating zero; the desktop's text has none.
            size_t zero = text.find('\0');
            if (zero != std::string::npos)
                text.resize(zero);
        }
        // Without text the desktop's clipboard is emptied, so it never offers text older
        // than what was committed here.
        Display::Current().SetClipboardText(text);
        fDesktopText = text;
    }
    return B_OK;
}

status_t BClipboard::Revert()
{
    if (!HoldsLock())
        return B_ERROR;
    *fData = *fCommitted;
    return B_OK;
}

BMessage* BClipboard::Data() const
{
    return HoldsLock() ? fData.get() : nullptr;
}

BLooper* BClipboard::DataSource() const
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return fDataSource;
}

uint32 BClipboard::LocalCount() const
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return fLocalCount;
}

uint32 BClipboard::SystemCount() const
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return fSystemCount;
}
