/*
 * Loads a file's opening bytes in the constructor and runs the header scan over them later. fState
 * carries the outcome between the two steps. Scan acts only on kReady and leaves kScanned, so a
 * second call does nothing.
 */
#include "text/FileScan.h"

#include "text/CharBuffer.h"

#include <new>

namespace {

// Files of this size or more are read in pieces as far as the scan goes, never whole.
constexpr off_t kWholeFileLimit = 32768;

} // namespace

FileScan::FileScan(const entry_ref& ref)
    : fState(kUnreadable), fLength(0), fTerminated(false), fStatus(1), fReadTo(0)
{
    off_t size = 0;
    if (fFile.SetTo(&ref, B_READ_WRITE) != B_OK || fFile.GetSize(&size) != B_OK) {
        fFile.Unset();
        return;
    }
    if (size == 0) {
        fFile.Unset();
        fState = kEmpty;
        return;
    }

    bool whole = size < kWholeFileLimit;
    long wanted = whole ? long(size) : long(kWholeFileLimit);
    // A 32767-byte file gets 32768 bytes, the last for the zero; a 32768-byte file fills the same
    // storage with text alone.
    long length = whole ? wanted + 1 : wanted;
    char* text = new (std::nothrow) char[size_t(length)];
    if (text == nullptr || fFile.Read(text, size_t(wanted)) != ssize_t(wanted)) {
        delete[] text;
        fFile.Unset();
        return;
    }
    if (whole)
        text[wanted] = '\0';
    fBuffer = std::make_unique<CharBuffer>(text, length);
    fLength = length;
    fTerminated = whole;
    fState = kReady;
}

FileScan::~FileScan()
{
    if (fBuffer != nullptr)
        fBuffer->itsFile = nullptr;
}

void FileScan::Scan()
{
    if (fState != kReady)
        return;
    fBuffer->itsFile = &fFile;
    fBuffer->ConvertText();
    fStatus = fBuffer->Status();
    // Detached first, because destroying a buffer with a file attached stops the program.
    fBuffer->itsFile = nullptr;
    fBuffer.reset();
    // Read before Unset closes the file and its position is lost.
    fReadTo = fFile.Position();
    fFile.Unset();
    fState = kScanned;
}
