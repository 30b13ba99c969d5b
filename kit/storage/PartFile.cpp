#include "kit/storage/PartFile.h"

#include "kit/support/Errors.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The names of the temporary files not yet committed, for the signal handler. A handler may
// only read memory and call functions that are safe at any moment, so the names live in a
// fixed table of pointers that both sides change atomically; a name the handler may still be
// reading is never freed (see Forget). A file beyond the table's room is written as well, but
// a signal leaves it behind.
constexpr int kSlots = 4096;
std::atomic<char*> gSlots[kSlots];
// How many handlers are removing files at this moment.
std::atomic<int> gRemoving{0};

// SIGPIPE too: a program that lets a reader going away (`| head`) end it is ended without
// leaving a picture half made.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction gPrevious[kSignalCount];

int Keep(const std::string& name)
{
    char* copy = strdup(name.c_str());
    if (copy == nullptr)
        return -1;
    for (int slot = 0; slot < kSlots; slot++) {
        char* empty = nullptr;
        if (gSlots[slot].compare_exchange_strong(empty, copy))
            return slot;
    }
    free(copy);
    return -1;
}

void Drop(int slot)
{
    if (slot < 0)
        return;
    char* name = gSlots[slot].exchange(nullptr);
    // A handler that started before the exchange may be using the name; the process ends
    // with that handler in all but the rarest case, so the copy is left to it.
    if (gRemoving.load() == 0)
        free(name);
}

void OnSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    gRemoving.fetch_add(1);
    for (std::atomic<char*>& slot : gSlots) {
        if (char* name = slot.load())
            unlink(name);
    }
    gRemoving.fetch_sub(1);
    for (int i = 0; i < kSignalCount; i++) {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& previous = gPrevious[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        } else {
            // The signal's own effect: it is blocked while this runs, so raising it again
            // ends the process as soon as the handler returns.
            sigaction(signal, &previous, nullptr);
            raise(signal);
        }
    }
    errno = savedErrno;
}

// Holds those signals back in the calling thread, and returns the mask before.
sigset_t Hold()
{
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kSignals)
        sigaddset(&held, signal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &held, &before);
    return before;
}

// Holds those signals back in the calling thread while it lives.
class SignalsHeld {
public:
    SignalsHeld() : fBefore(Hold()) {}
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &fBefore, nullptr); }

private:
    sigset_t fBefore;
};

// The longest name the folder holds.
size_t NameLimit(const std::string& folder)
{
    long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// `text` cut to at most `length` bytes, not within a UTF-8 character.
std::string CutTo(const std::string& text, size_t length)
{
    if (text.size() <= length)
        return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        length--;
    return text.substr(0, length);
}

// How a file took its name, so that it can be undone.
enum class Placed {
    kNot,
    // Swapped with the file that had the name, which now has the temporary name.
    kSwapped,
    // Moved to a name no file had.
    kMoved,
    // Moved over a file that had the name, which is gone.
    kReplaced,
};

// B_OK for a regular file or a link, which a file may replace, or the status that refuses
// the kind `mode` gives.
status_t KindStatus(mode_t mode)
{
    if (S_ISREG(mode) || S_ISLNK(mode))
        return B_OK;
    return S_ISDIR(mode) ? B_IS_A_DIRECTORY : B_BAD_TYPE;
}

// The name of the file a link at `path` leads to, in `target`. The kernel follows the link,
// with its own rules for links in shared folders; a link that leads nowhere is
// B_FILE_NOT_FOUND, and one that leads to anything but a regular file is refused as that is.
status_t Follow(const std::string& path, std::string* target)
{
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? B_FILE_NOT_FOUND : StatusFromErrno(errno);
    struct stat info;
    status_t status = fstat(fd, &info) == 0 ? KindStatus(info.st_mode) : StatusFromErrno(errno);
    if (status == B_OK) {
        char name[PATH_MAX + 1];
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = readlink(self.c_str(), name, PATH_MAX);
        if (length > 0 && name[0] == '/') {
            target->assign(name, static_cast<size_t>(length));
        } else if (char* resolved = realpath(path.c_str(), nullptr)) {
            target->assign(resolved);
            free(resolved);
        } else {
            status = StatusFromErrno(errno);
        }
    }
    close(fd);
    return status;
}

status_t Place(const std::string& temporary, const std::string& path, Placed* placed)
{
    struct stat info;
    const bool existed = lstat(path.c_str(), &info) == 0;
    // Only a regular file or a link is replaced: a folder, a device, a pipe or a socket that
    // took the name since SetTo stays.
    if (existed && KindStatus(info.st_mode) != B_OK)
        return KindStatus(info.st_mode);
    if (existed) {
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            *placed = Placed::kSwapped;
            return B_OK;
        }
        // Only a file system that cannot swap, or a file gone meanwhile, goes on to a rename.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
            return StatusFromErrno(errno);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return StatusFromErrno(errno);
    *placed = existed ? Placed::kReplaced : Placed::kMoved;
    return B_OK;
}

void Unplace(const std::string& temporary, const std::string& path, Placed placed)
{
    switch (placed) {
    case Placed::kSwapped:
        renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
        break;
    case Placed::kMoved:
        rename(path.c_str(), temporary.c_str());
        break;
    case Placed::kReplaced:
    case Placed::kNot:
        break;
    }
}

} // namespace

PartFile::~PartFile()
{
    if (fFd >= 0)
        close(fFd);
    if (!fCommitted && !fTemporary.empty())
        unlink(fTemporary.c_str());
    Forget();
}

status_t PartFile::Open(const std::string& temporary, int fd)
{
    fFd = fd;
    fTemporary = temporary;
    fWriteError = 0;
    fCommitted = false;
    fSlot = Keep(temporary);
    return B_OK;
}

void PartFile::Forget()
{
    Drop(fSlot);
    fSlot = -1;
}

status_t PartFile::SetTo(const char* path, LinkRule links)
{
    if (fFd >= 0 || !fTemporary.empty())
        return B_NOT_ALLOWED;
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    std::string target(path);
    if (target.back() == '/')
        return B_IS_A_DIRECTORY;
    struct stat info;
    if (lstat(path, &info) == 0) {
        status_t status = S_ISLNK(info.st_mode) && links == kFollowLink ? Follow(target, &target)
                                                                        : KindStatus(info.st_mode);
        if (status != B_OK)
            return status;
    } else if (errno != ENOENT) {
        return StatusFromErrno(errno);
    }
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return B_IS_A_DIRECTORY;
    const size_t limit = NameLimit(folder);
    if (base.size() > limit)
        return B_NAME_TOO_LONG;

    static std::atomic<uint32> sCounter{0};
    for (int attempt = 0; attempt < 100; attempt++) {
        // Hidden, and named after the process, so that two writers never meet and a listing
        // of the folder does not show a half-written file as a file. A long name is cut so
        // that the whole stays within the folder's limit.
        const std::string tail =
            ".part-" + std::to_string(getpid()) + "-" + std::to_string(sCounter.fetch_add(1));
        const size_t room = limit > tail.size() + 1 ? limit - 1 - tail.size() : 0;
        const std::string name = folder + "." + CutTo(base, room) + tail;
        // O_EXCL makes the file new: an existing file or link of that name is never opened.
        // The mode is what the umask leaves of 0666, as for any file a program creates. The
        // signals wait until the new file is known to their handler, which removes it.
        SignalsHeld held;
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fPath = target;
            fUnique = false;
            return Open(name, fd);
        }
        if (errno != EEXIST)
            return StatusFromErrno(errno);
    }
    return B_FILE_EXISTS;
}

status_t PartFile::SetToUnique(const char* folder, const char* prefix, const char* suffix)
{
    if (fFd >= 0 || !fTemporary.empty())
        return B_NOT_ALLOWED;
    if (folder == nullptr || folder[0] == '\0' || prefix == nullptr || suffix == nullptr)
        return B_BAD_VALUE;
    std::string name(folder);
    if (name.back() != '/')
        name += '/';
    name += std::string(prefix) + "XXXXXX" + suffix;
    // mkostemps makes the file new with O_EXCL under a name it draws at random.
    SignalsHeld held;
    const int fd = mkostemps(name.data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
    if (fd < 0)
        return StatusFromErrno(errno);
    fPath = name;
    fUnique = true;
    return Open(name, fd);
}

status_t PartFile::InitCheck() const
{
    if (fWriteError != 0)
        return StatusFromErrno(fWriteError);
    return fTemporary.empty() ? B_NO_INIT : B_OK;
}

status_t PartFile::Write(const void* data, size_t length)
{
    if (fWriteError != 0)
        return StatusFromErrno(fWriteError);
    if (fFd < 0)
        return B_NO_INIT;
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(fFd, bytes, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fWriteError = errno;
            return StatusFromErrno(fWriteError);
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return B_OK;
}

status_t PartFile::Close()
{
    if (fFd >= 0) {
        // A file system may only find at the sync or the close that the data did not fit.
        if (fsync(fFd) != 0 && errno != EINVAL && fWriteError == 0)
            fWriteError = errno;
        if (close(fFd) != 0 && fWriteError == 0)
            fWriteError = errno;
        fFd = -1;
    }
    if (fWriteError != 0)
        return StatusFromErrno(fWriteError);
    return fTemporary.empty() ? B_NO_INIT : B_OK;
}

status_t PartFile::Commit()
{
    return CommitAll({this});
}

status_t PartFile::CommitAll(const std::vector<PartFile*>& files, size_t* failed)
{
    for (size_t i = 0; i < files.size(); i++) {
        status_t closed = files[i] == nullptr    ? B_BAD_VALUE
                          : files[i]->fCommitted ? B_OK
                                                 : files[i]->Close();
        if (closed != B_OK) {
            if (failed != nullptr)
                *failed = i;
            return closed;
        }
    }

    SignalsHeld held;
    // From here a file may hold another's old contents under its temporary name, which a
    // signal handler in another thread must not remove.
    for (PartFile* file : files)
        file->Forget();
    std::vector<Placed> placed(files.size(), Placed::kNot);
    for (size_t i = 0; i < files.size(); i++) {
        PartFile* file = files[i];
        if (file->fCommitted || file->fUnique)
            continue;
        status_t status = Place(file->fTemporary, file->fPath, &placed[i]);
        if (status != B_OK) {
            if (failed != nullptr)
                *failed = i;
            while (i-- > 0)
                Unplace(files[i]->fTemporary, files[i]->fPath, placed[i]);
            // Every temporary name holds its own file again, for a signal to remove.
            for (PartFile* part : files) {
                if (!part->fCommitted)
                    part->fSlot = Keep(part->fTemporary);
            }
            return status;
        }
    }
    for (size_t i = 0; i < files.size(); i++) {
        // The temporary name of a swapped file holds the file the name had before.
        if (placed[i] == Placed::kSwapped)
            unlink(files[i]->fTemporary.c_str());
        files[i]->fCommitted = true;
    }
    return B_OK;
}

void PartFile::RemoveOnSignals()
{
    static std::once_flag sInstalled;
    std::call_once(sInstalled, [] {
        for (int i = 0; i < kSignalCount; i++) {
            struct sigaction current;
            if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                continue;
            gPrevious[i] = current;
            struct sigaction action;
            std::memset(&action, 0, sizeof action);
            action.sa_sigaction = OnSignal;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[i], &action, nullptr);
        }
    });
}

sigset_t PartFile::HoldSignals()
{
    return Hold();
}
