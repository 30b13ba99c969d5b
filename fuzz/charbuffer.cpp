// Fuzzes the character buffer's header scan and readers over a text with a file behind it.
//
// An input is [piece][count][count operation bytes][text]. The text is written to an in-memory
// file, and the buffer starts on its first piece bytes, as the application starts on the first
// 32768 bytes of an opened file, so that the readers keep reading on from the file. Small
// pieces make the buffer refill at every few characters. The sanitizers catch reads and writes
// outside the storage; a hang shows as a libFuzzer timeout. No application object runs, so
// the buffer's log reports are dropped.

#include "text/CharBuffer.h"
#include "kit/storage/File.h"
#include "text/FileScan.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr long kSystemPiece = 32768;

// The file behind every text, reused from input to input.
const std::string& TextPath()
{
    static const std::string path = [] {
        int fd = memfd_create("charbuffer-text", MFD_CLOEXEC);
        if (fd < 0) {
            perror("memfd_create");
            abort();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every line handed out holds no '\n' and fits the storage it came from.
void CheckLine(const char* line, long storage)
{
    if (line == nullptr)
        return;
    size_t length = strlen(line);
    Check(memchr(line, '\n', length) == nullptr);
    Check(long(length) <= storage);
}

void RunOperation(CharBuffer& buffer, uint8_t operation)
{
    switch (operation % 13) {
    case 0:
        buffer.Lookahead();
        break;
    case 1:
        buffer.SkipLine();
        break;
    case 2: {
        long storage = buffer.Size();
        std::unique_ptr<char[]> line(buffer.ReadLine());
        CheckLine(line.get(), storage);
        break;
    }
    case 3: {
        long storage = buffer.Size();
        std::unique_ptr<char[]> dest(new char[size_t(storage) + 1]);
        buffer.ReadLine(dest.get());
        CheckLine(dest.get(), storage);
        break;
    }
    case 4:
        buffer.GetLong();
        break;
    case 5:
        buffer.GetLongLong();
        break;
    case 6:
        buffer.GetFloat();
        break;
    case 7:
        buffer.SkipChar();
        break;
    case 8:
        buffer.EndOfBuffer();
        break;
    case 9:
        buffer.FindDashedLine();
        break;
    case 10:
        if (buffer.Length() > 0) {
            // Every position before Length() lies at or before the text's end.
            char* from = buffer.itsBuffer + (operation / 13) % buffer.Length();
            char* found = buffer.FindDollarSign(from, from);
            Check(found == nullptr || *found == '$');
        }
        break;
    case 11:
        buffer.ConvertText();
        Check(buffer.Status() == 0 || buffer.Status() == 1);
        break;
    case 12:
        buffer.RereadBuffer();
        break;
    }
}

// Starts a buffer on the file's first piece bytes, or on the whole file with a closing zero
// byte when it is shorter, with a copy of the open file attached.
std::unique_ptr<CharBuffer> OpenPiece(BFile& file, BFile& attached, long piece)
{
    off_t size = 0;
    if (file.GetSize(&size) != B_OK)
        return nullptr;
    long length = size < piece ? long(size) : piece;
    long stored = size < piece ? length + 1 : length;
    char* bytes = new char[size_t(stored)];
    if (file.Read(bytes, size_t(length)) != length) {
        delete[] bytes;
        return nullptr;
    }
    if (stored > length)
        bytes[length] = '\0';
    attached = file;
    auto buffer = std::make_unique<CharBuffer>(bytes, stored);
    buffer->itsFile = &attached;
    return buffer;
}

void Detach(CharBuffer* buffer)
{
    if (buffer != nullptr)
        buffer->itsFile = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    long piece = data[0] >= 0xf0 ? kSystemPiece : 1 + data[0] % 64;
    size_t count = data[1] % 32;
    if (size < 2 + count)
        return 0;
    const uint8_t* operations = data + 2;
    const uint8_t* text = operations + count;
    size_t textSize = size - 2 - count;

    BFile writer(TextPath().c_str(), B_READ_WRITE);
    Check(writer.InitCheck() == B_OK);
    Check(writer.SetSize(0) == B_OK);
    Check(writer.WriteAt(0, text, textSize) == ssize_t(textSize));

    // The header scan alone, as the application runs it on an opened file.
    {
        BFile file(TextPath().c_str(), B_READ_ONLY);
        BFile attached;
        std::unique_ptr<CharBuffer> buffer = OpenPiece(file, attached, piece);
        Check(buffer != nullptr);
        buffer->ConvertText();
        Check(buffer->Status() == 0 || buffer->Status() == 1);
        Detach(buffer.get());
    }

    // The opened-file reading that the application itself runs.
    {
        FileScan scan{entry_ref(TextPath())};
        Check(scan.CurrentState() == (textSize == 0 ? FileScan::kEmpty : FileScan::kReady));
        scan.Scan();
        Check(textSize == 0 || scan.ScanStatus() == 0 || scan.ScanStatus() == 1);
        Check(scan.File().InitCheck() == B_NO_INIT);
    }

    // The readers in the input's order, then the scan over what is left.
    {
        BFile file(TextPath().c_str(), B_READ_ONLY);
        BFile attached;
        std::unique_ptr<CharBuffer> buffer = OpenPiece(file, attached, piece);
        Check(buffer != nullptr);
        for (size_t i = 0; i < count; ++i)
            RunOperation(*buffer, operations[i]);
        buffer->ConvertText();
        Detach(buffer.get());
    }

    // The buffer that reads its file itself.
    {
        BFile file(TextPath().c_str(), B_READ_ONLY);
        CharBuffer buffer(&file);
        for (size_t i = 0; i < count; ++i)
            RunOperation(buffer, operations[i]);
        buffer.itsFile = nullptr;
    }

    // The same text lent without a file, as pasted text is.
    {
        char* bytes = new char[textSize > 0 ? textSize : 1];
        memcpy(bytes, text, textSize);
        CharBuffer buffer(bytes, long(textSize));
        for (size_t i = 0; i < count; ++i)
            RunOperation(buffer, operations[i]);
        buffer.ConvertText();
    }
    return 0;
}
