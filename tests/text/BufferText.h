#pragma once

#include "kit/storage/File.h"
#include "text/CharBuffer.h"

#include <cstring>
#include <string>

// Text handed to a CharBuffer, which owns it: a new array of exactly the text's bytes, so that
// a read past its end is caught by the address sanitizer. With a closing zero byte the array
// has one more byte, as the file reader makes it.
inline char* NewText(const std::string& text, bool closingZero)
{
    char* bytes = new char[text.size() + (closingZero ? 1 : 0)];
    memcpy(bytes, text.data(), text.size());
    if (closingZero)
        bytes[text.size()] = '\0';
    return bytes;
}

// Header lines that begin with '&' and hold no "&NBody", lineLength bytes each with their
// newline, and exactly length bytes in all.
inline std::string HeaderPadding(size_t length, size_t lineLength = 80)
{
    std::string text;
    while (text.size() + lineLength < length)
        text += '&' + std::string(lineLength - 2, 'p') + "\n";
    size_t rest = length - text.size();
    if (rest == 1)
        text += "\n";
    else if (rest > 1)
        text += '&' + std::string(rest - 2, 'q') + "\n";
    return text;
}

inline CharBuffer* WrapText(const std::string& text, bool closingZero)
{
    return new CharBuffer(NewText(text, closingZero), long(text.size() + (closingZero ? 1 : 0)));
}

// Opens a file and wraps it the way the application reads an opened file: a file below 32768
// bytes whole with a closing zero byte, a larger one as its first 32768 bytes, with a copy of
// the open file attached for the buffer to read on from.
class OpenedText {
public:
    explicit OpenedText(const std::string& path) : fFile(path.c_str(), B_READ_WRITE)
    {
        off_t size = 0;
        if (fFile.InitCheck() != B_OK || fFile.GetSize(&size) != B_OK)
            return;
        long length = size < 32768 ? long(size) : 32768;
        long stored = size < 32768 ? length + 1 : length;
        char* bytes = new char[stored];
        if (fFile.Read(bytes, size_t(length)) != length) {
            delete[] bytes;
            return;
        }
        if (stored > length)
            bytes[length] = '\0';
        fAttached = fFile;
        fBuffer = new CharBuffer(bytes, stored);
        fBuffer->itsFile = &fAttached;
    }
    ~OpenedText()
    {
        if (fBuffer != nullptr)
            fBuffer->itsFile = nullptr;
        delete fBuffer;
    }
    OpenedText(const OpenedText&) = delete;
    OpenedText& operator=(const OpenedText&) = delete;

    CharBuffer* operator->() const { return fBuffer; }
    CharBuffer* Buffer() const { return fBuffer; }

private:
    BFile fFile;
    BFile fAttached;
    CharBuffer* fBuffer = nullptr;
};
