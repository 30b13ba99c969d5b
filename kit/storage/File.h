#pragma once

#include "kit/storage/Entry.h"
#include "kit/storage/Node.h"
#include "kit/storage/StorageDefs.h"

#include <sys/types.h>

// A regular file opened for reading, writing or both.
//
// Only regular files are opened: a directory fails with B_IS_A_DIRECTORY and any other kind of
// entry (a FIFO, a socket, a device) with B_BAD_TYPE. The open itself never waits, so naming a
// FIFO that has no writer cannot hang the caller. Copies (the copy constructor and assignment)
// duplicate the descriptor: both objects then read and write the same open file and share its
// position, and each closes only its own descriptor.
class BFile : public BNode {
public:
    BFile() = default;
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const char* path, uint32 openMode);
    BFile(const BFile& file);
    ~BFile() override = default;

    BFile& operator=(const BFile& file);

    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const char* path, uint32 openMode);

    bool IsReadable() const;
    bool IsWritable() const;

    // The size of the file's data in bytes.
    status_t GetSize(off_t* size) const;
    // Truncates the file or extends it with zero bytes.
    status_t SetSize(off_t size);

    // Read and Write move up to size bytes at the file position and advance it; ReadAt and
    // WriteAt work at the given offset and leave the position alone. They return the number of
    // bytes moved, which is short only at the end of the file or when an error stopped the
    // transfer part way, or a negative status when nothing could be moved.
    ssize_t Read(void* buffer, size_t size);
    ssize_t ReadAt(off_t position, void* buffer, size_t size);
    ssize_t Write(const void* buffer, size_t size);
    ssize_t WriteAt(off_t position, const void* buffer, size_t size);

    // Moves the file position (seekMode is SEEK_SET, SEEK_CUR or SEEK_END) and returns the new
    // position, or a negative status.
    off_t Seek(off_t position, uint32 seekMode);
    off_t Position() const;

private:
    // Reads into or writes from buffer; the buffer is only read from when writing.
    ssize_t Transfer(off_t position, bool reading, void* buffer, size_t size);

    uint32 fMode = 0;
};
