#include "text/CharBuffer.h"

#include "log/Write.h"

#include "kit/app/Application.h"
#include "kit/interface/Alert.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr long kDefaultSize = 2048;

// Files of this size or more are read in pieces of this size, as far as the scan goes, so that
// a huge file costs neither its size in memory nor the time to read it whole.
constexpr long kWholeFileLimit = 32768;

constexpr long kNoLong = 2147483647;
constexpr float kNoFloat = 2147483648.0f;

// Storage of size bytes; an empty storage still gets one byte, for the zero byte that stands
// at its start.
char* NewStorage(long size)
{
    return new (std::nothrow) char[size > 0 ? size : 1];
}

// The next storage size: doubling up to 2047 bytes, then 2048 bytes more at a time.
long GrownSize(long size, long needed)
{
    while (size < needed && size < kDefaultSize)
        size = size <= 0 ? kDefaultSize : size * 2;
    if (size < needed)
        size += (needed - size + kDefaultSize - 1) / kDefaultSize * kDefaultSize;
    return size;
}

// Reads up to count bytes at the file's position; a failed read counts as no bytes.
long ReadFrom(BFile* file, char* into, long count)
{
    if (count <= 0)
        return 0;
    ssize_t result = file->Read(into, size_t(count));
    return result > 0 ? long(result) : 0;
}

} // namespace

CharBuffer::CharBuffer() : CharBuffer(kDefaultSize) {}

CharBuffer::CharBuffer(long size)
    : itsBuffer(NewStorage(size)), itsCursor(itsBuffer), itsEnd(itsBuffer), itsFile(nullptr),
      itsSize(0), itsLength(0), itsStatus(0)
{
    if (itsBuffer == nullptr) {
        itsStatus = 1;
        return;
    }
    *itsBuffer = '\0';
    itsSize = size > 0 ? size : 0;
}

CharBuffer::CharBuffer(char* text)
    : itsBuffer(text), itsCursor(text), itsEnd(text), itsFile(nullptr), itsSize(0), itsLength(0),
      itsStatus(0)
{
    if (text == nullptr)
        return;
    itsSize = itsLength = long(strlen(text));
    itsEnd = text + itsSize;
}

CharBuffer::CharBuffer(char* text, long length)
    : itsBuffer(text), itsCursor(text), itsEnd(text), itsFile(nullptr), itsSize(0), itsLength(0),
      itsStatus(0)
{
    if (text == nullptr || length <= 0)
        return;
    itsEnd = text + length - 1;
    itsSize = itsLength = length;
}

CharBuffer::CharBuffer(BFile* file)
    : itsBuffer(nullptr), itsCursor(nullptr), itsEnd(nullptr), itsFile(file), itsSize(0),
      itsLength(0), itsStatus(0)
{
    off_t size = 0;
    status_t status = file != nullptr ? file->GetSize(&size) : B_BAD_VALUE;
    if (status != B_OK) {
        itsStatus = status;
        return;
    }
    bool whole = size < kWholeFileLimit;
    long wanted = whole ? long(size) : kWholeFileLimit;
    itsBuffer = new (std::nothrow) char[whole ? wanted + 1 : wanted];
    if (itsBuffer == nullptr) {
        itsStatus = 1;
        return;
    }
    itsCursor = itsBuffer;

    long got = 0;
    off_t position = file->Seek(0, SEEK_SET);
    if (position != 0) {
        itsStatus = long(position);
    } else {
        got = ReadFrom(file, itsBuffer, wanted);
    }
    itsSize = itsLength = got;
    itsEnd = itsBuffer + got;
    if (got < kWholeFileLimit)
        *itsEnd = '\0';
    else
        --itsEnd;
}

CharBuffer::~CharBuffer()
{
    delete[] itsBuffer;
    // Whoever attached the file was to take it back first; going on would hide that mistake.
    if (itsFile != nullptr) {
        fprintf(stderr, "file not null: itsFile not null!!!!\n");
        if (be_app != nullptr) {
            BAlert* alert = new BAlert("file not null", "itsFile not null!!!!", "OK", nullptr,
                                       nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
            alert->Go();
        }
        fprintf(stderr, " asdf \n");
        abort();
    }
}

char CharBuffer::At(const char* p) const
{
    if (itsSize <= 0 || p == nullptr || p > itsEnd)
        return '\0';
    return *p;
}

bool CharBuffer::StepOn()
{
    if (itsCursor == itsEnd) {
        if (itsFile == nullptr)
            return false;
        RefillBuffer(itsCursor);
    }
    ++itsCursor;
    return true;
}

void CharBuffer::Terminate()
{
    if (itsBuffer != nullptr && itsEnd - itsBuffer < itsSize)
        *itsEnd = '\0';
}

void CharBuffer::InitBuffer(long size, BFile* file)
{
    itsCursor = itsEnd = itsBuffer;
    itsFile = file;
    itsSize = size;
    itsLength = 0;
    itsStatus = 0;
    Terminate();
}

long CharBuffer::RereadBuffer()
{
    itsCursor = itsBuffer;
    itsStatus = 0;
    if (itsFile == nullptr)
        return 0;
    off_t position = itsFile->Seek(0, SEEK_SET);
    if (position != 0)
        return long(position);
    off_t size = 0;
    status_t status = itsFile->GetSize(&size);
    if (status != B_OK)
        return status;
    Write(static_cast<long long>(size));

    long wanted = size < itsSize ? long(size) : itsSize;
    long got = ReadFrom(itsFile, itsBuffer, wanted);
    itsEnd = itsBuffer + got;
    if (got < itsSize)
        *itsEnd = '\0';
    else if (got > 0)
        --itsEnd;
    itsLength = got;
    return 0;
}

long CharBuffer::RefillBuffer(char* keep)
{
    if (itsFile == nullptr || itsBuffer == nullptr)
        return 0;
    // The kept text must lie in the storage and not after the cursor, or the move below would
    // reach outside it.
    if (keep == nullptr || keep > itsCursor)
        keep = itsCursor;
    if (keep < itsBuffer)
        keep = itsBuffer;

    long kept = itsEnd - keep + 1;
    if (kept < 0)
        kept = 0;
    long offset = itsCursor - keep;
    if (kept > 0 && keep != itsBuffer)
        memmove(itsBuffer, keep, size_t(kept));
    itsCursor = itsBuffer + offset;

    long room = itsSize - kept;
    long got = ReadFrom(itsFile, itsBuffer + kept, room);
    itsEnd = itsBuffer + kept + got;
    if (got < room)
        *itsEnd = '\0';
    else if (kept + got > 0)
        --itsEnd;
    itsLength = kept + got;
    itsStatus = 0;
    return got;
}

void CharBuffer::ConvertText()
{
    // The finding is kept apart from itsStatus until the end, because reading on from the file
    // resets itsStatus to 0 on its own.
    bool found = false;
    for (;;) {
        char c = Lookahead();
        if (c != '$' && c != '&')
            break;
        if (c == '$') {
            SkipLine();
            if (Lookahead() != '&')
                break;
        }
        char* line = ReadLine();
        if (line == nullptr)
            break;
        if (strncmp(line, "&NBody", 6) == 0)
            found = true;
        delete[] line;
    }
    itsStatus = found ? 0 : 1;
}

char CharBuffer::Lookahead()
{
    return At(itsCursor);
}

void CharBuffer::SkipLine()
{
    if (At(itsCursor) == '\0')
        return;
    for (;;) {
        bool newline = At(itsCursor) == '\n';
        if (!StepOn() || newline || At(itsCursor) == '\0')
            return;
    }
}

char* CharBuffer::FindLineEnd()
{
    if (At(itsCursor) == '\0')
        return nullptr;
    char* start = itsCursor;
    bool refilled = false;
    for (;;) {
        if (At(itsCursor) == '\n')
            return start;
        if (itsCursor == itsEnd) {
            if (refilled || itsFile == nullptr)
                return nullptr;
            RefillBuffer(start);
            start = itsBuffer;
            refilled = true;
        }
        ++itsCursor;
        if (At(itsCursor) == '\0')
            return nullptr;
    }
}

void CharBuffer::StepPastNewline()
{
    if (itsCursor == itsEnd && itsFile != nullptr)
        RefillBuffer(itsCursor);
    ++itsCursor;
}

char* CharBuffer::ReadLine()
{
    char* start = FindLineEnd();
    if (start == nullptr)
        return nullptr;
    size_t length = size_t(itsCursor - start);
    char* line = new (std::nothrow) char[length + 1];
    if (line == nullptr) {
        itsStatus = 1;
        return nullptr;
    }
    memcpy(line, start, length);
    line[length] = '\0';
    StepPastNewline();
    return line;
}

void CharBuffer::ReadLine(char* dest)
{
    if (dest == nullptr)
        return;
    dest[0] = '\0';
    char* start = FindLineEnd();
    if (start == nullptr)
        return;
    size_t length = size_t(itsCursor - start);
    memcpy(dest, start, length);
    dest[length] = '\0';
    StepPastNewline();
}

bool CharBuffer::FindDashedLine()
{
    while (!EndOfBuffer()) {
        if (At(itsCursor) == '_')
            return true;
        SkipLine();
    }
    return false;
}

char* CharBuffer::FindDollarSign(char* keep, char* from)
{
    itsCursor = from;
    for (;;) {
        char c = At(itsCursor);
        if (c == '$')
            return itsCursor;
        if (c == '\0')
            return nullptr;
        if (itsCursor == itsEnd) {
            if (keep == itsBuffer || itsFile == nullptr)
                return nullptr;
            RefillBuffer(keep);
            keep = itsBuffer;
        }
        ++itsCursor;
    }
}

void CharBuffer::SkipChar()
{
    if (At(itsCursor) == '\0') {
        itsStatus = 2;
        return;
    }
    StepOn();
}

bool CharBuffer::EndOfBuffer()
{
    // A zero byte at the cursor ends the text wherever it stands: binary data, or a cursor that
    // has passed a final '\n', would otherwise keep the searches looking forever.
    if (At(itsCursor) == '\0')
        return true;
    if (itsCursor != itsEnd)
        return false;
    if (itsFile == nullptr)
        return true;
    RefillBuffer(itsCursor);
    return At(itsCursor) == '\0';
}

bool CharBuffer::NextNumberText(const char* ends, std::string* text)
{
    for (;;) {
        char c = At(itsCursor);
        if (c != '\n' && c != ' ' && c != '\t')
            break;
        if (!StepOn())
            return false;
    }

    // The token runs to a character in ends; when it reaches itsEnd first, the file fills the
    // storage behind it once, so that a number cut by the end of the storage is read whole.
    char* p = itsCursor;
    for (char c = At(p); c != '\0' && strchr(ends, c) == nullptr; c = At(++p)) {
        if (p == itsEnd) {
            if (itsFile != nullptr)
                RefillBuffer(itsCursor);
            break;
        }
    }

    // The parse sees exactly what the library function would take from the text: leading
    // white space of any kind, then the characters up to the token's end. Copying them bounds
    // the parse by itsEnd, where the storage need not hold a terminating zero byte.
    const char* q = itsCursor;
    while (At(q) != '\0' && isspace(static_cast<unsigned char>(At(q))))
        text->push_back(*q++);
    while (At(q) != '\0' && strchr(ends, At(q)) == nullptr)
        text->push_back(*q++);
    return true;
}

void CharBuffer::PassNumber(size_t parsed)
{
    itsCursor += parsed;
    while (At(itsCursor) == ' ' || At(itsCursor) == '\t') {
        if (!StepOn())
            return;
    }
}

template <typename Parse> bool CharBuffer::ReadNumber(const char* ends, Parse parse)
{
    std::string text;
    char* end = nullptr;
    if (NextNumberText(ends, &text))
        parse(text.c_str(), &end);
    if (end == nullptr || end == text.c_str()) {
        itsStatus = 2;
        return false;
    }
    PassNumber(size_t(end - text.c_str()));
    return true;
}

long CharBuffer::GetLong()
{
    long value = 0;
    auto parse = [&](const char* text, char** end) { value = strtol(text, end, 10); };
    return ReadNumber(" \n\t'", parse) ? value : kNoLong;
}

long CharBuffer::GetLongLong()
{
    long long value = 0;
    auto parse = [&](const char* text, char** end) { value = strtoll(text, end, 10); };
    return ReadNumber(" \n\t", parse) ? static_cast<long>(value) : kNoLong;
}

float CharBuffer::GetFloat()
{
    double value = 0;
    auto parse = [&](const char* text, char** end) { value = strtod(text, end); };
    if (!ReadNumber(" \n\t", parse)) {
        Write(" float ");
        return kNoFloat;
    }
    // Beyond the single-precision range the value becomes an infinity, as the hardware would
    // round it; the language leaves such a conversion undefined.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? INFINITY : -INFINITY;
    return float(value);
}

char* CharBuffer::GetContents()
{
    char* fresh = NewStorage(kDefaultSize);
    if (fresh == nullptr) {
        itsStatus = 1;
        return nullptr;
    }
    char* contents = itsBuffer;
    itsBuffer = itsCursor = itsEnd = fresh;
    *fresh = '\0';
    itsSize = kDefaultSize;
    itsLength = 0;
    itsStatus = 0;
    return contents;
}

void CharBuffer::WriteToBuffer(const char* text)
{
    if (text != nullptr)
        PutText(text, long(strlen(text)));
}

void CharBuffer::WriteToBuffer(const char* data, long length)
{
    if (data != nullptr && length > 0)
        PutText(data, length);
}

void CharBuffer::WriteNewLine()
{
    PutChar('\n');
}

void CharBuffer::WriteTab()
{
    PutChar('\t');
}

// The write side counts what the buffer holds as the characters before itsEnd, the write
// position. For a buffer that was only written to this is itsLength; for one that was read, it
// keeps every write inside the storage.
void CharBuffer::PutText(const char* data, long length)
{
    long used = itsEnd - itsBuffer;
    if (length > LONG_MAX - kDefaultSize - used) {
        itsStatus = 1;
        return;
    }
    if (itsFile == nullptr) {
        if (!Reserve(used + length + 1))
            return;
    } else {
        // Storage too small to hold a character and its zero byte could never take the text.
        if (itsSize < 2 && !Reserve(2))
            return;
        // A text longer than the storage goes out in as many full pieces as it needs.
        while (used + length + 1 > itsSize) {
            long fill = itsSize - used;
            memcpy(itsEnd, data, size_t(fill));
            if (!Flush(itsSize)) {
                Terminate();
                return;
            }
            data += fill;
            length -= fill;
            used = 0;
            itsEnd = itsBuffer;
            itsLength = 0;
        }
    }
    memcpy(itsEnd, data, size_t(length));
    itsEnd += length;
    *itsEnd = '\0';
    itsLength = used + length;
}

void CharBuffer::PutChar(char c)
{
    long used = itsEnd - itsBuffer;
    if (itsFile == nullptr) {
        if (!Reserve(used + 2))
            return;
    } else {
        if (itsSize < 2 && !Reserve(2))
            return;
        if (used + 2 > itsSize) {
            if (!Flush(used))
                return;
            itsEnd = itsBuffer;
            used = 0;
        }
    }
    *itsEnd++ = c;
    *itsEnd = '\0';
    itsLength = used + 1;
}

bool CharBuffer::Reserve(long needed)
{
    if (needed <= itsSize)
        return true;
    long used = itsEnd - itsBuffer;
    long cursor = itsCursor - itsBuffer;
    long size = needed <= LONG_MAX - kDefaultSize ? GrownSize(itsSize, needed) : 0;
    char* fresh = size > 0 ? NewStorage(size) : nullptr;
    if (fresh == nullptr) {
        itsStatus = 1;
        return false;
    }
    if (used > 0)
        memcpy(fresh, itsBuffer, size_t(used));
    delete[] itsBuffer;
    itsBuffer = fresh;
    itsCursor = fresh + (cursor < used ? cursor : used);
    itsEnd = fresh + used;
    *itsEnd = '\0';
    itsSize = size;
    return true;
}

bool CharBuffer::Flush(long count)
{
    off_t size = 0;
    if (itsFile->GetSize(&size) != B_OK || itsFile->SetSize(size + count) != B_OK) {
        Write("Unable to allocate enough space for file");
        itsStatus = 3;
        return false;
    }
    // A short write loses characters as surely as a failed one.
    if (itsFile->Write(itsBuffer, size_t(count)) != ssize_t(count)) {
        Write("Unable to write file");
        itsStatus = 3;
        return false;
    }
    return true;
}

void CharBuffer::WriteToFile()
{
    if (itsFile == nullptr)
        return;
    if (!Flush(itsEnd - itsBuffer))
        return;
    itsLength = 0;
    itsEnd = itsBuffer;
    Terminate();
}

long CharBuffer::ResetBuffer()
{
    itsLength = 0;
    itsCursor = itsEnd = itsBuffer;
    itsStatus = 0;
    if (itsFile == nullptr)
        return 0;
    off_t position = itsFile->Seek(0, SEEK_SET);
    if (position != 0)
        return long(position);
    return itsFile->SetSize(0);
}

void CharBuffer::MarkEnd()
{
    Terminate();
}
