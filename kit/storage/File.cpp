#include "kit/storage/File.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest piece handed to one read or write call; the host may move less per call anyway.
constexpr size_t kMaxPiece = size_t(1) << 30;

// Uses the current file position instead of an offset.
constexpr off_t kAtPosition = -1;

} // namespace

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
    SetTo(ref, openMode);
}

BFile::BFile(const char* path, uint32 openMode)
{
    SetTo(path, openMode);
}

BFile::BFile(const BFile& file) : BNode(file), fMode(file.fMode) {}

BFile& BFile::operator=(const BFile& file)
{
    if (this != &file) {
        BNode::operator=(file);
        fMode = file.fMode;
    }
    return *this;
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    if (ref == nullptr || ref->Path().empty()) {
        Adopt(-1, B_BAD_VALUE);
        return fStatus;
    }
    return SetTo(ref->Path().c_str(), openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
    Unset();
    fMode = openMode;

    constexpr uint32 known =
        B_ACCESS_MODE_MASK | B_CREATE_FILE | B_ERASE_FILE | B_FAIL_IF_EXISTS | B_OPEN_AT_END;
    uint32 access = openMode & B_ACCESS_MODE_MASK;
    if (path == nullptr || *path == '\0' || (openMode & ~known) != 0 || access == 3) {
        Adopt(-1, B_BAD_VALUE);
        return fStatus;
    }

    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end; the entry is refused
    // below anyway, and the flag is cleared again for the regular file that remains.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    flags |= access == B_READ_ONLY ? O_RDONLY : access == B_WRITE_ONLY ? O_WRONLY : O_RDWR;
    if (openMode & B_CREATE_FILE)
        flags |= O_CREAT;
    if (openMode & B_ERASE_FILE)
        flags |= O_TRUNC;
    if (openMode & B_FAIL_IF_EXISTS)
        flags |= O_CREAT | O_EXCL;

    int fd;
    do {
        fd = open(path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO without a reader, opened for writing, and a device without its hardware both
        // answer ENXIO; neither is a regular file.
        Adopt(-1, errno == ENXIO ? B_BAD_TYPE : StatusFromErrno(errno));
        return fStatus;
    }

    struct stat info;
    status_t status = B_OK;
    if (fstat(fd, &info) != 0)
        status = StatusFromErrno(errno);
    else if (S_ISDIR(info.st_mode))
        status = B_IS_A_DIRECTORY;
    else if (!S_ISREG(info.st_mode))
        status = B_BAD_TYPE;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        status = StatusFromErrno(errno);
    else if ((openMode & B_OPEN_AT_END) && lseek(fd, 0, SEEK_END) < 0)
        status = StatusFromErrno(errno);
    if (status != B_OK) {
        close(fd);
        Adopt(-1, status);
        return fStatus;
    }
    Adopt(fd, B_OK);
    return fStatus;
}

bool BFile::IsReadable() const
{
    uint32 access = fMode & B_ACCESS_MODE_MASK;
    return fFd >= 0 && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const
{
    uint32 access = fMode & B_ACCESS_MODE_MASK;
    return fFd >= 0 && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

status_t BFile::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    if (fFd < 0)
        return B_NO_INIT;
    struct stat info;
    if (fstat(fFd, &info) != 0)
        return StatusFromErrno(errno);
    *size = info.st_size;
    return B_OK;
}

status_t BFile::SetSize(off_t size)
{
    if (fFd < 0)
        return B_NO_INIT;
    if (size < 0)
        return B_BAD_VALUE;
    if (!IsWritable())
        return B_PERMISSION_DENIED;
    int result;
    do {
        result = ftruncate(fFd, size);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? B_OK : StatusFromErrno(errno);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
    return Transfer(kAtPosition, true, buffer, size);
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
    if (position < 0)
        return B_BAD_VALUE;
    return Transfer(position, true, buffer, size);
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
    return Transfer(kAtPosition, false, const_cast<void*>(buffer), size);
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (position < 0)
        return B_BAD_VALUE;
    return Transfer(position, false, const_cast<void*>(buffer), size);
}

// Moves the whole request unless the file ends or an error stops it, so that callers never
// mistake an interrupted or piecewise transfer for the end of the file.
ssize_t BFile::Transfer(off_t position, bool reading, void* buffer, size_t size)
{
    if (fFd < 0)
        return B_NO_INIT;
    if (reading ? !IsReadable() : !IsWritable())
        return B_PERMISSION_DENIED;
    if (size == 0)
        return 0;
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (size > size_t(SSIZE_MAX))
        size = size_t(SSIZE_MAX);

    size_t done = 0;
    while (done < size) {
        size_t piece = size - done < kMaxPiece ? size - done : kMaxPiece;
        char* at = static_cast<char*>(buffer) + done;
        off_t offset = position + off_t(done);
        ssize_t moved;
        if (reading)
            moved = position == kAtPosition ? read(fFd, at, piece) : pread(fFd, at, piece, offset);
        else
            moved =
                position == kAtPosition ? write(fFd, at, piece) : pwrite(fFd, at, piece, offset);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            if (done > 0)
                break;
            return StatusFromErrno(errno);
        }
        if (moved == 0) {
            // The end of the file for a read; a write that moves nothing cannot go on.
            if (!reading && done == 0)
                return B_IO_ERROR;
            break;
        }
        done += size_t(moved);
    }
    return ssize_t(done);
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
    if (fFd < 0)
        return B_NO_INIT;
    int whence = int(seekMode);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return B_BAD_VALUE;
    off_t result = lseek(fFd, position, whence);
    return result < 0 ? StatusFromErrno(errno) : result;
}

off_t BFile::Position() const
{
    if (fFd < 0)
        return B_NO_INIT;
    off_t result = lseek(fFd, 0, SEEK_CUR);
    return result < 0 ? StatusFromErrno(errno) : result;
}
