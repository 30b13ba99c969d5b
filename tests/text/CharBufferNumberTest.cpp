/*
 * Checks the number readers of CharBuffer by the value they return, the status, the character left
 * at the cursor and what reaches the log. A table drives the first test, which runs each row over
 * storage with and without a closing zero byte. The second test chains reads on one buffer, so
 * each read depends on where the one before it left the cursor.
 */
#include "BufferText.h"
#include "LogRecorder.h"
#include "text/CharBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace {

enum Reader { kLong, kLongLong, kFloat };

// Must lie outside the expected characters, because '\0' is itself a real expectation and cannot
// mark an unused field.
constexpr int kSame = -1;

struct NumberCase {
    const char* name;
    Reader reader;
    std::string text;
    double value;
    // On a buffer without a file the readers only ever set the failure value 2, so 0 means that
    // nothing has failed since construction.
    long status;
    // The character at the cursor afterwards, and where it differs, the character there for the
    // text without a closing zero byte: a blank at the very end is not passed.
    char next;
    int nextWithout = kSame;
};

constexpr double kNoLong = 2147483647;
constexpr double kNoFloat = 2147483648.0;

// In "\r 12 x" the blank skipping does not take the '\r', but the parser accepts it as leading
// white space. It consumes the four characters "\r 12", and the blank after them is then passed,
// leaving the cursor on 'x'.
const NumberCase kNumberCases[] = {
    {"blanks, number, blank, apostrophe", kLong, "  42 'x", 42, 0, '\''},
    {"no digits", kLong, "abc", kNoLong, 2, 'a'},
    {"an apostrophe ends the token", kLong, "42'x", 42, 0, '\''},
    {"newlines before, not after", kLong, "\n\t 7\n8", 7, 0, '\n'},
    {"tabs after a negative number", kLong, "-13\t\t;", -13, 0, ';'},
    {"a sign and a letter", kLong, "+5x", 5, 0, 'x'},
    {"only blanks", kLong, "   ", kNoLong, 2, '\0', ' '},
    {"empty", kLong, "", kNoLong, 2, '\0'},
    {"an apostrophe first", kLong, "'5", kNoLong, 2, '\''},
    {"digits to the end", kLong, "42", 42, 0, '\0'},
    {"beyond the range", kLong, "99999999999999999999 x", double(LONG_MAX), 0, 'x'},
    {"a carriage return before the digits", kLong, "\r 12 x", 12, 0, 'x'},
    {"64 bits", kLongLong, "5000000000 1", 5000000000.0, 0, '1'},
    {"the apostrophe is part of the token", kLongLong, "42'x", 42, 0, '\''},
    {"no digits", kLongLong, "x", kNoLong, 2, 'x'},
    {"a fraction", kFloat, "1.5\t\tz", 1.5, 0, 'z'},
    {"an exponent", kFloat, "-2e3 ", -2000, 0, '\0', ' '},
    {"beyond single precision", kFloat, "1e300", INFINITY, 0, '\0'},
    {"beyond single precision, negative", kFloat, "-1e300 q", -INFINITY, 0, 'q'},
    {"no number", kFloat, "x", kNoFloat, 2, 'x'},
    {"a number before an apostrophe", kFloat, "3'", 3, 0, '\''},
};

// Table and result are both compared as double, so LONG_MAX rounds the same way on either side.
double ReadNumber(CharBuffer& buffer, Reader reader)
{
    switch (reader) {
    case kLong:
        return double(buffer.GetLong());
    case kLongLong:
        return double(buffer.GetLongLong());
    case kFloat:
        return double(buffer.GetFloat());
    }
    return 0;
}

TEST(CharBufferNumbers, StopsAndFailures)
{
    for (const NumberCase& c : kNumberCases) {
        // Without a closing zero byte the digits may run to the very end of the storage.
        for (bool closingZero : {true, false}) {
            std::vector<std::string> logged = Logged([&] {
                std::unique_ptr<CharBuffer> buffer(WrapText(c.text, closingZero));
                EXPECT_EQ(ReadNumber(*buffer, c.reader), c.value) << c.name;
                EXPECT_EQ(buffer->Status(), c.status) << c.name;
                char next = closingZero || c.nextWithout == kSame ? c.next : char(c.nextWithout);
                EXPECT_EQ(buffer->Lookahead(), next) << c.name << ", closing zero " << closingZero;
            });
            // Only GetFloat logs a failed read; the integer readers report it through the status
            // alone.
            bool floatFailure = c.reader == kFloat && c.status == 2;
            EXPECT_EQ(logged, floatFailure ? std::vector<std::string>{" float "}
                                           : std::vector<std::string>{})
                << c.name;
        }
    }
}

TEST(CharBufferNumbers, ReadsOneNumberAfterAnother)
{
    std::unique_ptr<CharBuffer> buffer(WrapText("1 2\t3\n 4.25\n", false));
    EXPECT_EQ(buffer->GetLong(), 1);
    EXPECT_EQ(buffer->GetLongLong(), 2);
    EXPECT_EQ(buffer->GetLong(), 3);
    EXPECT_EQ(buffer->GetFloat(), 4.25f);
    EXPECT_EQ(buffer->Status(), 0);
    EXPECT_EQ(buffer->Lookahead(), '\n');
    // The cursor stands on the final '\n', the last byte of the storage. Skipping blanks cannot
    // step beyond it without a file, so the read gives up before it has any text to parse.
    EXPECT_EQ(buffer->GetLong(), 2147483647);
    EXPECT_EQ(buffer->Status(), 2);
}

} // namespace
