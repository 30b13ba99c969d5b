/*
 * Exercises the reading side of CharBuffer on text held in memory: the header scan, line reading
 * and skipping, the searches and single steps. Many cases run twice, because a closing zero byte
 * changes where the cursor can come to rest. With it, the cursor can step onto the zero; without
 * it, stepping stops on the last character, although ReadLine may still pass a final '\n'. The
 * last tests cover zero bytes inside the text, missing storage and destruction with a file
 * attached.
 */
#include "BufferText.h"
#include "text/CharBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScanCase {
    const char* name;
    std::string text;
    long status;
    // The character at the cursor after the scan, for the text with a closing zero byte and
    // for the text without one, where the last character stands at the buffer's end.
    int nextWithZero;
    int nextWithout;
};

// The scan goes on while lines begin with '$' or '&', but a '$' line must be followed by an '&'
// line. In "$a\n$b\n&NBody\n" the first '$' line is skipped, the next character is '$' again, and
// the scan stops there with status 1, never reaching the name. A line without its '\n' is not
// returned by ReadLine, so "&NBody" alone also gives 1.
const ScanCase kScanCases[] = {
    {"header then body", "$comment\n&NBody 3\nx\n", 0, 'x', 'x'},
    {"only six characters compared", "&NBodyCount\n", 0, 0, 0},
    {"a shorter name", "&NBod\n", 1, 0, 0},
    {"two dollar lines end the run", "$a\n$b\n&NBody\n", 1, '$', '$'},
    {"no newline after the name", "&NBody", 1, 0, 'y'},
    {"another first character", "x&NBody\n", 1, 'x', 'x'},
    {"empty text", "", 1, 0, 0},
    {"finding does not stop the run", "&a\n&NBody\n&b\nrest", 0, 'r', 'r'},
    {"dollar and ampersand pairs", "$c\n&NBody\n$d\n&e\nz", 0, 'z', 'z'},
    {"a carriage return stays in the line", "&NBody\r\n", 0, 0, 0},
    {"a lone dollar line", "$only\n", 1, 0, '\n'},
    {"a zero byte ends the text", std::string("&x\n\0&NBody\n", 11), 1, 0, 0},
    {"an empty ampersand line", "&\n&NBody\n", 0, 0, 0},
    {"a leading blank line", "\n&NBody\n", 1, '\n', '\n'},
};

TEST(CharBufferScan, ConvertTextReadsTheLeadingHeaderLines)
{
    for (const ScanCase& c : kScanCases) {
        for (bool closingZero : {true, false}) {
            std::unique_ptr<CharBuffer> buffer(WrapText(c.text, closingZero));
            buffer->ConvertText();
            EXPECT_EQ(buffer->Status(), c.status) << c.name << ", closing zero " << closingZero;
            char next = char(closingZero ? c.nextWithZero : c.nextWithout);
            EXPECT_EQ(buffer->Lookahead(), next) << c.name << ", closing zero " << closingZero;
        }
    }
}

TEST(CharBufferScan, ConvertTextOverAZeroTerminatedText)
{
    for (const ScanCase& c : kScanCases) {
        // This constructor measures the text with strlen, so its end pointer stands on the zero
        // byte itself, not on the last counted character. The results must still match those for a
        // closing zero byte, including the row whose text holds a zero in the middle. The buffer
        // frees the array in its destructor.
        std::unique_ptr<CharBuffer> buffer(new CharBuffer(NewText(c.text, true)));
        buffer->ConvertText();
        EXPECT_EQ(buffer->Status(), c.status) << c.name;
        EXPECT_EQ(buffer->Lookahead(), char(c.nextWithZero)) << c.name;
    }
}

TEST(CharBufferScan, ReadLineReturnsOnlyCompleteLines)
{
    std::unique_ptr<CharBuffer> buffer(WrapText("ab\ncd", false));
    // ReadLine returns an array from new[] that the caller must free. Null means that no complete
    // line is left, while a blank line comes back as an empty string, so the two must not be
    // confused.
    std::unique_ptr<char[]> line(buffer->ReadLine());
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line.get(), "ab");
    EXPECT_EQ(buffer->ReadLine(), nullptr);

    buffer.reset(WrapText("\n\nx\n", true));
    for (const char* expected : {"", "", "x"}) {
        line.reset(buffer->ReadLine());
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line.get(), expected);
    }
    EXPECT_EQ(buffer->ReadLine(), nullptr);
    EXPECT_EQ(buffer->Lookahead(), '\0');
}

TEST(CharBufferScan, ReadLineAndSkipLineAtAFinalNewline)
{
    // Without a file, a '\n' that is the text's last byte stops SkipLine on it, while ReadLine
    // takes it; with a closing zero byte after it, both move past it.
    struct Case {
        bool closingZero;
        bool readLine;
        char next;
    } cases[] = {
        {false, true, '\0'},
        {false, false, '\n'},
        {true, true, '\0'},
        {true, false, '\0'},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CharBuffer> buffer(WrapText("ab\n", c.closingZero));
        if (c.readLine) {
            std::unique_ptr<char[]> line(buffer->ReadLine());
            ASSERT_NE(line, nullptr);
            EXPECT_STREQ(line.get(), "ab");
        } else {
            buffer->SkipLine();
        }
        EXPECT_EQ(buffer->Lookahead(), c.next)
            << (c.readLine ? "ReadLine" : "SkipLine") << ", closing zero " << c.closingZero;
        // EndOfBuffer is true in all four cases, even where a '\n' is still readable under the
        // cursor, because without a file the last byte counts as the end. FindDashedLine therefore
        // returns at once without moving the cursor, and the ReadLine below still finds that '\n'.
        EXPECT_TRUE(buffer->EndOfBuffer());
        EXPECT_FALSE(buffer->FindDashedLine());
        // A '\n' left under the cursor is one more, empty, line.
        std::unique_ptr<char[]> rest(buffer->ReadLine());
        EXPECT_EQ(rest != nullptr, c.next == '\n');
        EXPECT_EQ(buffer->Lookahead(), '\0');
    }
}

TEST(CharBufferScan, ReadLineIntoAGivenString)
{
    std::unique_ptr<CharBuffer> buffer(WrapText("first\nsecond", true));
    // ReadLine is given no size, so the array must have room for the longest line and its zero
    // byte; "first" needs six bytes. It empties the string before searching, which is why the
    // second call leaves no trace of the first.
    char dest[32];
    buffer->ReadLine(dest);
    EXPECT_STREQ(dest, "first");
    buffer->ReadLine(dest);
    EXPECT_STREQ(dest, "") << "no complete line is left";
}

TEST(CharBufferScan, SkipLineStopsAtTheTextsEnd)
{
    std::unique_ptr<CharBuffer> buffer(WrapText("one\ntwo", false));
    buffer->SkipLine();
    EXPECT_EQ(buffer->Lookahead(), 't');
    buffer->SkipLine();
    EXPECT_EQ(buffer->Lookahead(), 'o') << "the last character stands at the end";
    buffer->SkipLine();
    EXPECT_EQ(buffer->Lookahead(), 'o');
}

TEST(CharBufferScan, SearchesAndSingleCharacters)
{
    std::unique_ptr<CharBuffer> buffer(WrapText("a\nb\n_x\n", true));
    // The search tests only the first character of each line, starting from the line under the
    // cursor.
    EXPECT_TRUE(buffer->FindDashedLine());
    EXPECT_EQ(buffer->Lookahead(), '_');

    buffer.reset(WrapText("ab$cd", false));
    // The second argument is where the search starts, and the cursor moves along with it. The
    // first marks text to keep if the file refills the storage, which cannot happen here.
    char* dollar = buffer->FindDollarSign(buffer->itsBuffer, buffer->itsBuffer);
    ASSERT_NE(dollar, nullptr);
    EXPECT_EQ(dollar, buffer->itsBuffer + 2);
    EXPECT_EQ(buffer->Lookahead(), '$');
    EXPECT_EQ(buffer->FindDollarSign(buffer->itsBuffer, dollar + 1), nullptr);

    buffer.reset(WrapText("xy", true));
    buffer->SkipChar();
    EXPECT_EQ(buffer->Lookahead(), 'y');
    EXPECT_FALSE(buffer->EndOfBuffer());
    buffer->SkipChar();
    EXPECT_TRUE(buffer->EndOfBuffer());
    EXPECT_EQ(buffer->Status(), 0);
    buffer->SkipChar();
    EXPECT_EQ(buffer->Status(), 2) << "nothing is left to skip";

    buffer.reset(WrapText("xy", false));
    buffer->SkipChar();
    EXPECT_TRUE(buffer->EndOfBuffer()) << "the cursor stands on the last character";
    buffer->SkipChar();
    EXPECT_EQ(buffer->Lookahead(), 'y') << "the end of a text without a file is not passed";
}

TEST(CharBufferScan, BinaryDataEndsAtItsFirstZeroByte)
{
    // The lengths are given because a string built from a bare literal would end at its first zero
    // byte. The '_' in the second line is not at its start, and the '_' and '$' after the zero
    // must never be reached.
    std::string binary("\x01&\n\x7f_\xff", 6);
    binary += std::string("\0_\n$\n", 5);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"zero after a line", std::string("a\n\0\n_\n", 6)},
        {"zero first", std::string("\0_\n", 3)},
        {"mixed bytes", binary},
    };
    for (const Case& c : cases) {
        for (bool closingZero : {true, false}) {
            std::unique_ptr<CharBuffer> buffer(WrapText(c.text, closingZero));
            EXPECT_FALSE(buffer->FindDashedLine()) << c.name;
            EXPECT_EQ(buffer->Lookahead(), '\0') << c.name;
            EXPECT_TRUE(buffer->EndOfBuffer()) << c.name;
            EXPECT_EQ(buffer->ReadLine(), nullptr) << c.name;
            EXPECT_EQ(buffer->FindDollarSign(buffer->itsBuffer, buffer->itsBuffer), nullptr);
            // The failed dollar search has left the cursor on the zero byte, so there are no
            // digits to parse.
            EXPECT_EQ(buffer->GetLong(), 2147483647) << c.name;
            EXPECT_EQ(buffer->Status(), 2) << c.name;
        }
    }
}

TEST(CharBufferScan, ALineLongerThanAnyStorage)
{
    std::string text = "&NBody" + std::string(200000, 'a');
    std::unique_ptr<CharBuffer> buffer(WrapText(text, false));
    buffer->ConvertText();
    // The text starts with the name, but without a '\n' ReadLine returns null and the comparison
    // never runs.
    EXPECT_EQ(buffer->Status(), 1);
    buffer.reset(WrapText(text, false));
    buffer->SkipLine();
    EXPECT_EQ(buffer->Lookahead(), 'a');
    EXPECT_TRUE(buffer->EndOfBuffer());
}

TEST(CharBufferScan, NoStorageReadsAsAnEmptyText)
{
    CharBuffer lent(nullptr, 0);
    EXPECT_EQ(lent.Lookahead(), '\0');
    EXPECT_EQ(lent.ReadLine(), nullptr);
    lent.SkipLine();
    EXPECT_TRUE(lent.EndOfBuffer());
    EXPECT_FALSE(lent.FindDashedLine());
    lent.ConvertText();
    EXPECT_EQ(lent.Status(), 1);

    char byte = '&';
    // The pointer is valid, but a size of 0 makes every look at the text yield '\0' before the
    // pointer is followed.
    CharBuffer empty(&byte, 0);
    EXPECT_EQ(empty.Lookahead(), '\0') << "a text of no bytes reads nothing from its pointer";
    empty.ConvertText();
    EXPECT_EQ(empty.Status(), 1);
    // The destructor calls delete[] on the storage, which must not happen to a local variable;
    // deleting null does nothing.
    empty.itsBuffer = nullptr;
}

TEST(CharBufferDeathTest, DestroyingABufferWithAFileAttachedStops)
{
    // The statement runs in a child process, so the abort in the destructor does not end the test
    // run. The pattern is matched against what the child printed to stderr.
    EXPECT_DEATH(
        {
            BFile file;
            CharBuffer* buffer = new CharBuffer();
            buffer->itsFile = &file;
            delete buffer;
        },
        "itsFile not null");
}

} // namespace
