#pragma once

#include "kit/storage/Entry.h"
#include "kit/storage/File.h"

#include <memory>

class CharBuffer;

// One opened file on its way through the header scan: opened read-write, sized, and read into
// a text the scan can use. A file below 32768 bytes is read whole, with a zero byte after it;
// a larger one only as far as its first 32768 bytes, the buffer reading on from the open file
// as far as the scan goes, so that no file costs more than that in memory however large it is.
//
// The steps are split so that the caller can act between them: it answers an empty file with
// an alert, and lets the domain window's file member refer to the open file while the scan
// runs. The scan always reads through this object's own BFile, which lives as long as the
// scan does whatever happens to the windows meanwhile.
class FileScan {
public:
    enum State {
        // The ref could not be opened read-write, sized or read; such a file is passed over.
        kUnreadable,
        kEmpty,
        // The text is read and waits for Scan.
        kReady,
        kScanned,
    };

    explicit FileScan(const entry_ref& ref);
    ~FileScan();

    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;

    State CurrentState() const { return fState; }
    // The open file, while it is ready or being scanned.
    BFile& File() { return fFile; }

    // Runs the header scan over the text, then lets go of the text and closes the file.
    void Scan();

    // What the buffer was given: the length of its text and whether that ends in a zero byte.
    long TextLength() const { return fLength; }
    bool ZeroTerminated() const { return fTerminated; }
    // The scan's result (0 when a header line begins with "&NBody", else 1) and how far into
    // the file it read.
    long ScanStatus() const { return fStatus; }
    off_t ReadTo() const { return fReadTo; }

private:
    BFile fFile;
    std::unique_ptr<CharBuffer> fBuffer;
    State fState;
    long fLength;
    bool fTerminated;
    long fStatus;
    off_t fReadTo;
};
