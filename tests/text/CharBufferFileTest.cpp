/*
 * Checks how CharBuffer scans, parses and searches text that goes on past the part it holds in
 * memory. The tests write files into a scratch directory and read them through OpenedText, which
 * loads at most the first 32768 bytes and attaches the open file, or through a CharBuffer that is
 * given a BFile directly. Padding places lines, numbers and searched characters at or beyond the
 * point where the buffer must read on. A test that attaches its own BFile sets itsFile back to
 * null before the buffer goes, as the destructor otherwise raises an alert; OpenedText does so
 * itself.
 */
#include "../support/ScratchDir.h"
#include "BufferText.h"
#include "LogRecorder.h"
#include "text/CharBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Must equal the limit in OpenedText, since the paddings below are counted from it.
constexpr size_t kFirstPiece = 32768;

class CharBufferFile : public testing::Test {
protected:
    // Writes text to a file and scans it as the application scans an opened file.
    long ScanFile(const std::string& text, char* next)
    {
        OpenedText opened(fDir.Put("scanned", text));
        // A gtest ASSERT needs a void function, hence EXPECT and a return. The -1 is no case's
        // status, and next keeps the caller's '?', which no case expects either.
        EXPECT_NE(opened.Buffer(), nullptr);
        if (opened.Buffer() == nullptr)
            return -1;
        opened->ConvertText();
        *next = opened->Lookahead();
        return opened->Status();
    }

    ScratchDir fDir;
};

TEST_F(CharBufferFile, TheScanReadsOnPastTheFirstPiece)
{
    const std::string body = "x\nmore text\n";
    // Status 0 means the name line was found and 1 that it was not; next is the character the scan
    // stops at, zero at the text's end. With kFirstPiece - 3 bytes of padding, the first piece
    // ends in "&NB" and "ody 3" has to come from the file.
    struct Case {
        const char* name;
        std::string text;
        long status;
        char next;
    } cases[] = {
        {"the name after the first piece", HeaderPadding(40000) + "&NBody\n" + body, 0, 'x'},
        {"no name, reading on", HeaderPadding(40000) + "&other\n" + body, 1, 'x'},
        {"the name line cut by the piece's end",
         HeaderPadding(kFirstPiece - 3) + "&NBody 3\n" + body, 0, 'x'},
        {"a newline as the piece's last byte", HeaderPadding(kFirstPiece) + "&NBody\n" + body, 0,
         'x'},
        {"a dollar line cut by the piece's end",
         HeaderPadding(kFirstPiece - 10) + "$" + std::string(30, 'c') + "\n&NBody\n" + body, 0,
         'x'},
        {"a dollar line longer than the piece",
         '$' + std::string(100000, 'c') + "\n&NBody\n" + body, 0, 'x'},
        {"an ampersand line longer than the piece",
         "&NBody" + std::string(100000, 'c') + "\n&NBody\n" + body, 1, '\0'},
        {"two pieces and more of header", HeaderPadding(3 * kFirstPiece + 5) + "&NBody\n" + body, 0,
         'x'},
        {"the body cut by the piece's end", "&NBody\n" + HeaderPadding(kFirstPiece) + "y", 0, 'y'},
        {"a header without a final newline", HeaderPadding(40000) + "&NBody", 1, '\0'},
    };
    for (const Case& c : cases) {
        char next = '?';
        EXPECT_EQ(ScanFile(c.text, &next), c.status) << c.name;
        EXPECT_EQ(next, c.next) << c.name;
    }
}

TEST_F(CharBufferFile, ReadersGoOnAcrossThePieces)
{
    // In the first case 32766 blanks leave room for "12" only, so 12345 comes out right only if
    // the digits on both sides of the cut are joined.
    struct Case {
        const char* name;
        std::string text;
        long first;
        long second;
    } cases[] = {
        {"a number cut by the piece's end", std::string(kFirstPiece - 2, ' ') + "12345 9", 12345,
         9},
        {"blanks past the piece's end", std::string(kFirstPiece + 10, ' ') + "77\n8", 77, 8},
        {"newlines past the piece's end", std::string(kFirstPiece, '\n') + "5 6", 5, 6},
        {"blanks after a number past the end",
         std::string(kFirstPiece - 3, '\n') + "1" + std::string(5000, '\t') + "2", 1, 2},
    };
    for (const Case& c : cases) {
        OpenedText opened(fDir.Put("numbers", c.text));
        ASSERT_NE(opened.Buffer(), nullptr);
        EXPECT_EQ(opened->GetLong(), c.first) << c.name;
        EXPECT_EQ(opened->GetLong(), c.second) << c.name;
        // The second number ends the text in every case, and meeting that end is not an error.
        EXPECT_EQ(opened->Status(), 0) << c.name;
    }

    // These lines make 98890 bytes, a little over three times the first piece, so line ends and
    // cuts fall at varying places.
    std::string lines;
    for (int i = 0; i < 10000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    OpenedText opened(fDir.Put("lines", lines));
    int count = 0;
    // ReadLine hands over a new array that the caller frees, and null once the text is used up.
    for (std::unique_ptr<char[]> line(opened->ReadLine()); line; line.reset(opened->ReadLine())) {
        EXPECT_EQ(std::string(line.get()), "line " + std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, 10000);
}

TEST_F(CharBufferFile, SearchesReadOnFromTheFile)
{
    OpenedText dashed(fDir.Put("dashed", HeaderPadding(50000) + "_found\n"));
    EXPECT_TRUE(dashed->FindDashedLine());
    EXPECT_EQ(dashed->Lookahead(), '_');

    OpenedText dollar(fDir.Put("dollar", std::string(kFirstPiece + 100, 'a') + "$b"));
    // Keeping only the piece's last few characters leaves room to read on up to the '$'.
    CharBuffer* buffer = dollar.Buffer();
    char* nearEnd = buffer->itsBuffer + kFirstPiece - 10;
    char* found = buffer->FindDollarSign(nearEnd, nearEnd);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, '$');
    EXPECT_EQ(found[1], 'b');

    OpenedText far(fDir.Put("far", std::string(3 * kFirstPiece, 'a') + "$b"));
    buffer = far.Buffer();
    // The '$' now stands 65536 bytes past the first piece, twice the piece's size, where it was
    // 100 bytes past it before.
    nearEnd = buffer->itsBuffer + kFirstPiece - 10;
    EXPECT_EQ(buffer->FindDollarSign(nearEnd, nearEnd), nullptr)
        << "the search reads on once, and the '$' lies beyond what that brings";

    OpenedText chars(fDir.Put("chars", std::string(kFirstPiece, 'a') + "bc"));
    // Skipping the last character held must bring in more of the file, so that the next one is 'b'
    // and not the end.
    for (size_t i = 0; i < kFirstPiece; ++i)
        chars->SkipChar();
    EXPECT_EQ(chars->Lookahead(), 'b');
    EXPECT_FALSE(chars->EndOfBuffer());
}

TEST_F(CharBufferFile, TheFileConstructorReadsSmallFilesWhole)
{
    BFile file(fDir.Put("small", "&NBody\nx").c_str(), B_READ_ONLY);
    {
        CharBuffer buffer(&file);
        EXPECT_EQ(buffer.Status(), 0);
        // Seven bytes of header line and the 'x' make 8: this constructor counts no closing zero,
        // whereas OpenedText would store 9 bytes.
        EXPECT_EQ(buffer.Size(), 8);
        EXPECT_EQ(buffer.Length(), 8);
        buffer.ConvertText();
        EXPECT_EQ(buffer.Status(), 0);
        EXPECT_EQ(buffer.Lookahead(), 'x');
        buffer.itsFile = nullptr;
    }
    // A BFile that was never opened cannot tell its size; the buffer keeps that error as its
    // status, allocates nothing and must still answer Lookahead.
    BFile closed;
    CharBuffer unsized(&closed);
    EXPECT_EQ(unsized.Status(), B_NO_INIT);
    EXPECT_EQ(unsized.itsBuffer, nullptr);
    EXPECT_EQ(unsized.Lookahead(), '\0');
    unsized.itsFile = nullptr;
}

TEST_F(CharBufferFile, TheFileConstructorReadsLargeFilesInPieces)
{
    BFile file(fDir.Put("large", HeaderPadding(100000) + "&NBody\nx").c_str(), B_READ_ONLY);
    CharBuffer buffer(&file);
    EXPECT_EQ(buffer.Size(), long(kFirstPiece));
    // The file's position shows that only the first piece has been read before the scan asks for
    // more.
    EXPECT_EQ(file.Position(), off_t(kFirstPiece));
    buffer.ConvertText();
    EXPECT_EQ(buffer.Status(), 0);
    EXPECT_EQ(buffer.Lookahead(), 'x');
    buffer.itsFile = nullptr;
}

TEST_F(CharBufferFile, AHugeSparseFileIsReadOnlyAsFarAsItsText)
{
    // Eight gibibytes that take no room on the disk: a header, then a hole of zero bytes.
    std::string path = fDir.Put("huge", "&NBody\n$x\n&y\n");
    {
        BFile file(path.c_str(), B_READ_WRITE);
        ASSERT_EQ(file.SetSize(off_t(8) << 30), B_OK);
        // The tail ends exactly at the eight gibibytes and begins with '_', so a search that ran
        // on through the zero bytes would find it.
        ASSERT_EQ(file.WriteAt((off_t(8) << 30) - 6, "_tail\n", 6), 6);
    }

    OpenedText opened(path);
    ASSERT_NE(opened.Buffer(), nullptr);
    opened->ConvertText();
    EXPECT_EQ(opened->Status(), 0);
    EXPECT_EQ(opened->Lookahead(), '\0');
    EXPECT_FALSE(opened->FindDashedLine()) << "the text ends at the hole's first zero byte";
    // With no number left to read, GetLong gives the largest signed 32-bit value.
    EXPECT_EQ(opened->GetLong(), 2147483647);

    BFile file(path.c_str(), B_READ_ONLY);
    CharBuffer whole(&file);
    EXPECT_EQ(whole.Size(), long(kFirstPiece));
    // Three skips pass the header's lines; the fourth starts at the hole and must stop there as at
    // the end of the text.
    whole.SkipLine();
    whole.SkipLine();
    whole.SkipLine();
    whole.SkipLine();
    EXPECT_TRUE(whole.EndOfBuffer());
    whole.itsFile = nullptr;
}

TEST_F(CharBufferFile, RereadStartsOverFromTheFilesStart)
{
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += "abc" + std::to_string(i) + "\n";
    BFile file(fDir.Put("lines", lines).c_str(), B_READ_ONLY);
    // Sixteen bytes hold three lines of five and the first letter of the fourth, so reading all 40
    // bytes takes several refills with lines cut between them.
    CharBuffer buffer(16);
    buffer.InitBuffer(16, &file);
    std::vector<std::string> logged = Logged([&] { EXPECT_EQ(buffer.RereadBuffer(), 0); });
    EXPECT_EQ(logged, std::vector<std::string>{"40"}) << "the file's size is logged";
    EXPECT_EQ(buffer.Length(), 16);
    for (int i = 0; i < 8; ++i) {
        std::unique_ptr<char[]> line(buffer.ReadLine());
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(std::string(line.get()), "abc" + std::to_string(i));
    }
    EXPECT_EQ(buffer.ReadLine(), nullptr);

    // The buffer has reached the end of the file by now, so getting "abc0" again takes a return to
    // the file's start.
    EXPECT_EQ(buffer.RereadBuffer(), 0);
    std::unique_ptr<char[]> again(buffer.ReadLine());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again.get(), "abc0");
    buffer.itsFile = nullptr;

    // Without a file there is nothing to reread, and that counts as success.
    CharBuffer detached(16);
    EXPECT_EQ(detached.RereadBuffer(), 0);
}

} // namespace
