#pragma once

#include "kit/storage/File.h"

#include <string>

// A block of characters read forwards by lines, characters and numbers, optionally reading on
// from a file when the block is used up, and a collector of text that can be written to a file.
//
// Reading: the text runs from the cursor to itsEnd, which stands either on the last character or
// on a zero byte that ends the text. A zero byte at the cursor ends the text, and every position
// after itsEnd reads as a zero byte, so no member looks at storage beyond itsEnd. With a file
// attached, reaching itsEnd on a character moves the unread tail to the start of the storage and
// fills the rest from the file (RefillBuffer); the storage never grows while reading.
//
// Writing: characters go in at itsEnd and a zero byte follows every write. Without a file the
// storage grows; with one, full storage is written to the file and starts over.
//
// The storage belongs to the buffer, also when the caller allocated it and passed it in; it is
// released with delete[]. A caller that lends text it does not own sets itsBuffer to nullptr
// before destroying the buffer. The file is never owned: whoever attaches one sets itsFile back
// to nullptr before destroying the buffer, and destroying a buffer with a file still attached
// stops the program, because it is a programming error.
//
// itsStatus holds the result of the last operation: 0 success; 1 no storage could be had, or,
// after ConvertText, no "&NBody" line was found; 2 nothing was read (end of text, or no number);
// 3 extending or writing the file failed; a negative status when the file constructor could not
// size or rewind its file.
class CharBuffer {
public:
    // New storage of 2048 or of size bytes, empty.
    CharBuffer();
    explicit CharBuffer(long size);
    // Wraps a zero-terminated text.
    explicit CharBuffer(char* text);
    // Wraps the length bytes at text; a zero byte among them ends the text early.
    CharBuffer(char* text, long length);
    // Reads the file into new storage; a file of 32768 bytes or more is read as far as the
    // first 32768 bytes and the rest is read on as the text is scanned.
    explicit CharBuffer(BFile* file);
    ~CharBuffer();

    CharBuffer(const CharBuffer&) = delete;
    CharBuffer& operator=(const CharBuffer&) = delete;

    // Starts over, empty, on the existing storage, taken to be size bytes.
    void InitBuffer(long size, BFile* file);
    // Reads the attached file again from its start; returns 0 or the failed seek's result.
    long RereadBuffer();
    // Moves the unread text from keep on to the start of the storage and fills the rest from
    // the file; returns the number of bytes read.
    long RefillBuffer(char* keep);

    // Reads the leading run of header lines, those beginning with '$' or '&', and leaves
    // itsStatus 0 when one of the '&' lines begins with "&NBody", 1 otherwise.
    void ConvertText();

    // The character at the cursor, without moving.
    char Lookahead();
    // Moves the cursor past the next '\n'.
    void SkipLine();
    // The next line without its '\n', as a new string the caller releases with delete[];
    // nullptr when no complete line is left.
    char* ReadLine();
    // As ReadLine, into dest, which must have room for Size() + 1 bytes; dest holds the empty
    // string when no complete line is left.
    void ReadLine(char* dest);
    // Moves to the next line that begins with '_'; false when the text ends first.
    bool FindDashedLine();
    // Moves from from on to the next '$' and returns it; nullptr when the text ends first.
    // Reading on from the file keeps the text from keep on.
    char* FindDollarSign(char* keep, char* from);
    void SkipChar();
    bool EndOfBuffer();

    // The next number in the text, skipping blanks and newlines before it and blanks after it.
    // Without a number they set itsStatus to 2 and return 2147483647 (2147483648.0 for
    // GetFloat).
    long GetLong();
    long GetLongLong();
    float GetFloat();

    // Hands the storage to the caller, who releases it with delete[], and starts over on new
    // empty storage of 2048 bytes.
    char* GetContents();

    void WriteToBuffer(const char* text);
    void WriteToBuffer(const char* data, long length);
    void WriteNewLine();
    void WriteTab();
    // Writes what the buffer holds to the attached file and empties the buffer.
    void WriteToFile();
    // Empties the buffer; with a file, also rewinds and truncates it and returns the result.
    long ResetBuffer();
    void MarkEnd();

    long Status() const { return itsStatus; }
    long Size() const { return itsSize; }
    long Length() const { return itsLength; }

    char* itsBuffer;

private:
    // The character at p; a zero byte past itsEnd or where there is no storage.
    char At(const char* p) const;
    // Moves the cursor past the character it stands on, first reading on from the file when that
    // character is at itsEnd; false, without moving, at the end of a text with no file behind it.
    bool StepOn();
    // Stores the zero byte at itsEnd where the storage has room for it.
    void Terminate();

    // The steps of a line read up to its '\n': returns the line's start with the cursor on its
    // '\n', or nullptr when no complete line is left.
    char* FindLineEnd();
    // Moves the cursor past the '\n' that FindLineEnd stopped on.
    void StepPastNewline();

    // Skips to the next number and collects the characters its parse may read; false when the
    // text ends first.
    bool NextNumberText(const char* ends, std::string* text);
    // Moves past the parsed characters and the blanks after them.
    void PassNumber(size_t parsed);
    // Reads the next number with parse, which takes the collected text and sets where the
    // number ends, as the library's parsers do; false, with itsStatus 2, when there is none.
    template <typename Parse> bool ReadNumber(const char* ends, Parse parse);

    void PutText(const char* data, long length);
    void PutChar(char c);
    // Grows the storage, keeping its characters, until it holds needed bytes.
    bool Reserve(long needed);
    // Extends the file by count bytes, then writes the first count bytes of the storage.
    bool Flush(long count);

    char* itsCursor;
    char* itsEnd;

public:
    BFile* itsFile;

private:
    long itsSize;
    long itsLength;
    long itsStatus;
};
