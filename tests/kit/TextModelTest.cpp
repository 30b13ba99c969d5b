/*
 * Checks the text model on its own, without a window: edits, caret, selection, byte limit and word
 * lookup on UTF-8 text. Offsets and lengths count bytes, so an expected value can be traced by
 * counting through the string's bytes. Each test starts with a fresh model, and its later steps
 * build on the text, caret and limit that the earlier ones left.
 */
#include "kit/interface/TextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TextModel ModelWith(const std::string& text)
{
    TextModel model;
    model.SetText(text.c_str(), static_cast<int32>(text.size()));
    return model;
}

} // namespace

TEST(TextModel, TypingReplacesTheSelectionAndMovesTheCaret)
{
    TextModel model = ModelWith("hello world");
    EXPECT_EQ(model.Caret(), 11);
    model.Select(6, 11);
    EXPECT_EQ(model.SelectedText(), "world");
    EXPECT_TRUE(model.ReplaceSelection("there", 5));
    EXPECT_EQ(model.Text(), "hello there");
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.Caret(), 11);

    // With nothing selected, replacing is a plain insert at the caret: the comma goes in at 5 and
    // the caret follows to 6.
    model.MoveCaret(5, false);
    model.ReplaceSelection(",", 1);
    EXPECT_EQ(model.Text(), "hello, there");
    EXPECT_EQ(model.Caret(), 6);
}

TEST(TextModel, BackspaceAndDeleteRemoveWholeCharacters)
{
    // "é" and "€" are two and three bytes long; no key may leave part of one behind.
    TextModel model = ModelWith("a\xC3\xA9\xE2\x82\xAC"
                                "b");
    // Offset 6 lies between "€" (bytes 3 to 6) and "b", so Backspace takes three bytes and leaves
    // the caret at 3.
    model.MoveCaret(6, false);
    EXPECT_TRUE(model.DeleteBackward());
    EXPECT_EQ(model.Text(), "a\xC3\xA9"
                            "b");
    EXPECT_EQ(model.Caret(), 3);
    model.MoveCaret(1, false);
    EXPECT_TRUE(model.DeleteForward());
    EXPECT_EQ(model.Text(), "ab");
    // At either end there is nothing to remove: the call returns false and the text stays as it
    // was.
    model.MoveCaret(0, false);
    EXPECT_FALSE(model.DeleteBackward());
    model.MoveCaret(2, false);
    EXPECT_FALSE(model.DeleteForward());
    EXPECT_EQ(model.Text(), "ab");
}

TEST(TextModel, OffsetsInsideACharacterSnapToItsStart)
{
    TextModel model = ModelWith("x\xE2\x82\xACy");
    // The euro sign fills bytes 1 to 4, so 2 and 3 both snap back to 1 and the selection is empty.
    model.Select(2, 3);
    EXPECT_EQ(model.SelectionStart(), 1);
    EXPECT_EQ(model.SelectionEnd(), 1);
    EXPECT_EQ(model.NextCharacter(1), 4);
    EXPECT_EQ(model.PreviousCharacter(4), 1);
    // A delete ending inside the euro sign takes all of it.
    model.Delete(1, 2);
    EXPECT_EQ(model.Text(), "xy");
}

TEST(TextModel, MaxBytesLimitsEveryInsertAtACharacterBoundary)
{
    TextModel model;
    model.SetMaxBytes(5);
    // Seven bytes are offered; "abc" and the first "é" use up the 5 allowed, and the result is the
    // number of bytes kept.
    EXPECT_EQ(model.SetText("abc\xC3\xA9\xC3\xA9", 7), 5);
    EXPECT_EQ(model.Text(), "abc\xC3\xA9");
    EXPECT_FALSE(model.ReplaceSelection("z", 1));
    model.MoveCaret(0, false);
    model.DeleteForward();
    // One byte of room: the two-byte "é" does not fit and nothing is inserted.
    EXPECT_EQ(model.Insert(0, "\xC3\xA9", 2), 0);
    // An insert may be partial: one of the two letters fits, and the result says so.
    EXPECT_EQ(model.Insert(0, "zz", 2), 1);
    EXPECT_EQ(model.Text(), "zbc\xC3\xA9");
    // Lowering the limit cuts text that is already there.
    model.SetMaxBytes(2);
    EXPECT_EQ(model.Text(), "zb");
}

TEST(TextModel, InsertAndDeleteKeepTheSelectionOnItsText)
{
    struct Case {
        const char* name;
        // A value of -1 here picks the delete branch in the loop below. "Delete over the start"
        // removes "bc", which leaves only "d" selected, at 1 to 2.
        int32 insertAt;
        int32 deleteStart, deleteEnd;
        int32 start, end;
    };
    // The selection is "cd" of "abcdef" (2..4); each case edits around it.
    const Case cases[] = {
        {"insert before", 0, -1, -1, 3, 5},   {"insert after", 6, -1, -1, 2, 4},
        {"delete before", -1, 0, 1, 1, 3},    {"delete over the start", -1, 1, 3, 1, 2},
        {"delete all of it", -1, 1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        TextModel model = ModelWith("abcdef");
        model.Select(2, 4);
        if (c.insertAt >= 0)
            model.Insert(c.insertAt, "X", 1);
        else
            model.Delete(c.deleteStart, c.deleteEnd);
        EXPECT_EQ(model.SelectionStart(), c.start) << c.name;
        EXPECT_EQ(model.SelectionEnd(), c.end) << c.name;
    }
}

TEST(TextModel, ExtendingMovesOnlyTheCaret)
{
    TextModel model = ModelWith("abcdef");
    model.MoveCaret(3, false);
    model.MoveCaret(5, true);
    EXPECT_EQ(model.SelectedText(), "de");
    // The caret crosses the anchor at 3, so the selection now runs from 1 to 3.
    model.MoveCaret(1, true);
    EXPECT_EQ(model.SelectedText(), "bc");
    EXPECT_EQ(model.Anchor(), 3);
    model.MoveCaret(2, false);
    EXPECT_FALSE(model.HasSelection());
}

TEST(TextModel, WordBoundaries)
{
    TextModel model = ModelWith("one  two_2, three");
    EXPECT_EQ(model.NextWordEnd(0), 3);
    // Underscore and digits belong to a word, so "two_2" is one word from 5 to 10, and the two
    // spaces before it are skipped.
    EXPECT_EQ(model.NextWordEnd(3), 10);
    EXPECT_EQ(model.PreviousWordStart(10), 5);
    EXPECT_EQ(model.PreviousWordStart(12), 5);
    EXPECT_EQ(model.PreviousWordStart(3), 0);
    EXPECT_EQ(model.NextWordEnd(17), 17);
}

TEST(TextModel, WordRangeForDoubleClicks)
{
    TextModel model = ModelWith("ab cd, e");
    struct Case {
        int32 offset, start, end;
    };
    // Inside a word, at its end, right after a word, on a lone space, at the end of the text.
    const Case cases[] = {{1, 0, 2}, {2, 0, 2}, {5, 3, 5}, {6, 6, 7}, {8, 7, 8}, {0, 0, 2}};
    for (const Case& c : cases) {
        // -1 is no valid offset, so a result that was not written fails the comparison.
        int32 start = -1, end = -1;
        model.WordRangeAt(c.offset, &start, &end);
        EXPECT_EQ(start, c.start) << c.offset;
        EXPECT_EQ(end, c.end) << c.offset;
    }
}
