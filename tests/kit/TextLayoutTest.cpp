/*
 * Draws text into small in-memory canvases and checks the ink left there, then checks a multi-line
 * layout against the same font's measurements. Expected values come from the font's own height and
 * string width rather than fixed numbers, so the checks hold whichever font is the default.
 * Positions in the text are byte offsets, which line ranges, carets, hits and selections share.
 * The last test joins the two halves: a layout must give the same pixels as plain string drawing
 * at its base lines, and its carets then tell where the selection must lie.
 */
#include "PainterCanvas.h"

#include "kit/interface/Font.h"
#include "kit/interface/Painter.h"
#include "kit/interface/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace painter_test;

TEST(DrawString, GlyphsStandOnTheBaseLine)
{
    BFont font;
    font_height height;
    font.GetHeight(&height);
    // The width returned must match StringWidth in either spacing mode, since callers place what
    // follows by it.
    for (uint8 spacing : {B_CHAR_SPACING, B_STRING_SPACING}) {
        font.SetSpacing(spacing);
        Canvas canvas(120, 40);
        Painter painter(canvas.Surface());
        float width = painter.DrawString("HEX", 3, BPoint(10, 25), font, kBlack);
        EXPECT_FLOAT_EQ(width, font.StringWidth("HEX"));
        Ink ink = InkOf(canvas);
        // Capitals stand on row 25 and reach up most of the ascent; they start at the pen.
        EXPECT_EQ(ink.bottom, 25);
        // Rows count downwards, so a higher letter has a smaller top: with an ascent of 10, the
        // top must lie between rows 15 and 19.
        EXPECT_LE(ink.top, 25 - height.ascent * 0.6f);
        EXPECT_GE(ink.top, 25 - height.ascent);
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.left, 12);
        EXPECT_LE(ink.right, 10 + width);
    }

    // Descenders go below it.
    Canvas canvas(120, 40);
    Painter painter(canvas.Surface());
    painter.DrawString("gjpq", 4, BPoint(10, 25), font, kBlack);
    Ink ink = InkOf(canvas);
    EXPECT_GT(ink.bottom, 25);
    EXPECT_LE(ink.bottom, 25 + height.descent + 1);
}

TEST(DrawString, TurnsAndSlantsWithTheFont)
{
    BFont font;
    font.SetSize(16);
    // Six letters make a line much wider than tall, so a quarter turn shows as a swap of the two
    // extents.
    const char* text = "HHHHHH";
    Canvas plain(160, 160), turned(160, 160), slanted(160, 160);
    Painter(plain.Surface()).DrawString(text, 6, BPoint(60, 100), font, kBlack);
    font.SetRotation(90);
    Painter(turned.Surface()).DrawString(text, 6, BPoint(60, 100), font, kBlack);
    // The font is reused, so the turn is undone first and the slant is tested alone.
    font.SetRotation(0);
    font.SetShear(60);
    Painter(slanted.Surface()).DrawString(text, 6, BPoint(60, 100), font, kBlack);

    Ink flat = InkOf(plain), up = InkOf(turned), leaning = InkOf(slanted);
    // Turned a quarter counter-clockwise, the line runs upwards from the pen point.
    EXPECT_GT(up.bottom - up.top, 2 * (up.right - up.left));
    EXPECT_LE(up.bottom, 101);
    // The turned line must keep at least 80% of its flat length: with flat ink 50 wide, its top
    // must be above row 60.
    EXPECT_LT(up.top, 100 - (flat.right - flat.left) * 0.8f);
    // Slanted, the tops of the letters move right and the base line stays.
    EXPECT_EQ(leaning.bottom, flat.bottom);
    EXPECT_GT(leaning.right, flat.right + 3);
    EXPECT_GE(leaning.left, flat.left - 1);
}

TEST(DrawString, FollowsTheOriginAndIsSafeWithAnyInput)
{
    BFont font;
    Canvas canvas(120, 40);
    Painter painter(canvas.Surface());
    // The origin is added to the pen point: (30, 5) + (10, 20) puts the pen at (40, 25).
    painter.SetOrigin(BPoint(30, 5));
    painter.DrawString("HEX", 3, BPoint(10, 20), font, kBlack);
    Ink ink = InkOf(canvas);
    EXPECT_EQ(ink.bottom, 25);
    EXPECT_GE(ink.left, 40);

    Canvas blank(60, 30);
    Painter other(blank.Surface());
    // 1e30 is beyond a 32-bit integer, while 3e7 fits one but is still far outside the canvas. The
    // width comes back in both cases though nothing is painted; a null string or negative length
    // gives 0.
    const float far = 1e30f;
    EXPECT_GT(other.DrawString("far", 3, BPoint(far, 10), font, kBlack), 0);
    EXPECT_GT(other.DrawString("far", 3, BPoint(3e7f, 10), font, kBlack), 0);
    EXPECT_GT(other.DrawString("nan", 3, BPoint(kNaN, 10), font, kBlack), 0);
    EXPECT_EQ(other.DrawString(nullptr, 3, BPoint(5, 10), font, kBlack), 0);
    EXPECT_EQ(other.DrawString("abc", -1, BPoint(5, 10), font, kBlack), 0);
    EXPECT_TRUE(blank.Painted().empty());
    // Broken UTF-8 draws something for every byte, and nothing breaks.
    EXPECT_GT(other.DrawString("a\xc3", 2, BPoint(5, 20), font, kBlack), font.StringWidth("a"));
    // A plain fill afterwards shows that the bad input did not leave the painter unable to draw.
    other.FillRect(BRect(50, 0, 53, 3), kRed);
    EXPECT_EQ(blank.At(50, 0), kRed);
}

TEST(TextLayout, BreaksLinesAtNewlinesAndWraps)
{
    BFont font;
    TextLayout layout("first\nsecond line\n", font);
    ASSERT_EQ(layout.CountLines(), 3);
    EXPECT_EQ(layout.LineStart(0), 0);
    EXPECT_EQ(layout.LineEnd(0), 5);
    // The newline at 5 is outside both lines, so the next starts at 6. The one at 17 ends the text
    // and still opens an empty third line, 18 to 18.
    EXPECT_EQ(layout.LineStart(1), 6);
    EXPECT_EQ(layout.LineEnd(1), 17);
    EXPECT_EQ(layout.LineStart(2), 18);
    EXPECT_EQ(layout.LineEnd(2), 18);
    EXPECT_EQ(layout.LineAt(7), 1);
    EXPECT_GT(layout.LineTop(1), layout.LineTop(0));
    EXPECT_FLOAT_EQ(layout.LineTop(1), layout.LineTop(0) + layout.LineHeight(0));
    EXPECT_FLOAT_EQ(layout.Height(), 3 * layout.LineHeight(0));
    EXPECT_FLOAT_EQ(layout.Width(), font.StringWidth("second line"));
    EXPECT_EQ(layout.LineAtY(layout.LineTop(1) + 1), 1);
    // Heights above or below the text are clamped to the first or last line.
    EXPECT_EQ(layout.LineAtY(-50), 0);
    EXPECT_EQ(layout.LineAtY(1e6f), 2);

    const char* text = "The quick brown fox jumps over the lazy dog, twice over.";
    layout.SetText(text);
    layout.SetWrapWidth(80);
    EXPECT_GT(layout.CountLines(), 3);
    int32 covered = 0;
    for (int32 i = 0; i < layout.CountLines(); i++) {
        // Unlike at a newline, a wrap skips no byte: a line starts exactly where the one before
        // ended.
        EXPECT_EQ(layout.LineStart(i), covered) << i;
        covered = layout.LineEnd(i);
        std::string line(text + layout.LineStart(i),
                         static_cast<size_t>(covered - layout.LineStart(i)));
        // Spaces at a break belong to the line they end and may hang past the wrap width, so they
        // are left out of the measurement.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        EXPECT_LE(font.StringWidth(line.c_str()), 80) << line;
    }
    EXPECT_EQ(covered, layout.TextLength());

    // An empty text is one empty line, as tall as any other.
    TextLayout empty("", font);
    EXPECT_EQ(empty.CountLines(), 1);
    EXPECT_EQ(empty.LineEnd(0), 0);
    EXPECT_GT(empty.LineHeight(0), 0);
}

TEST(TextLayout, CaretAndHitTestAgree)
{
    BFont font;
    const char* text = "z\xc3\xa9ta = 2\xcf\x80"; // "zéta = 2π", with two-byte characters
    TextLayout layout(text, font);
    // Offsets 2 and 10 are missing because they fall inside the two-byte characters; 11 is the end
    // of the text.
    const int32 starts[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 11};
    // Starting below zero lets the first caret, at 0, pass the strict comparison.
    float previous = -1;
    for (int32 offset : starts) {
        float x = layout.CaretX(offset);
        EXPECT_GT(x, previous) << offset;
        previous = x;
        // A point just beside the caret, within the line, hits that offset.
        EXPECT_EQ(layout.OffsetAt(BPoint(x + 0.4f, layout.LineTop(0) + 3)), offset);
    }
    // Inside a character the caret falls back to its start; beyond the text, to its end.
    EXPECT_EQ(layout.CaretX(2), layout.CaretX(1));
    EXPECT_EQ(layout.CaretX(500), layout.CaretX(11));
    EXPECT_EQ(layout.OffsetAt(BPoint(1000, 5)), 11);
    EXPECT_EQ(layout.OffsetAt(BPoint(-10, -10)), 0);
    // NaN compares false with any number, so a search by comparison alone could end anywhere; the
    // result is pinned to 0.
    EXPECT_EQ(layout.OffsetAt(BPoint(kNaN, kNaN)), 0);

    // On a later line, a hit below the text lands on the last line.
    TextLayout lines("ab\ncd", font);
    // Starts at a value no line has, so the check shows that CaretX filled it in. Offset 4 is
    // between "c" and "d".
    int32 line = -1;
    float x = lines.CaretX(4, &line);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(lines.OffsetAt(BPoint(x + 0.4f, 500)), 4);
}

TEST(TextLayout, AlignsLinesInTheWrapWidth)
{
    BFont font;
    TextLayout layout("short", font, 200);
    EXPECT_EQ(layout.CaretX(0), 0);
    layout.SetAlignment(TextLayout::kAlignRight);
    // The caret after the last letter touches the wrap width.
    EXPECT_NEAR(layout.CaretX(5), 200, 1);
    layout.SetAlignment(TextLayout::kAlignCenter);
    float width = font.StringWidth("short");
    EXPECT_NEAR(layout.CaretX(0), (200 - width) / 2, 1);
}

TEST(TextLayout, DrawsWhereDrawStringDoesWithTheSelectionBehind)
{
    BFont font;
    TextLayout layout("Aligned\nText", font);
    Canvas byLayout(100, 60), byString(100, 60);
    {
        Painter painter(byLayout.Surface());
        layout.Draw(painter, BPoint(10, 5), kBlack);
    }
    {
        Painter painter(byString.Surface());
        // Draw takes the top left of the text but DrawString takes the base line, hence the added
        // LineBaseline.
        painter.DrawString("Aligned", 7, BPoint(10, 5 + layout.LineBaseline(0)), font, kBlack);
        painter.DrawString("Text", 4, BPoint(10, 5 + layout.LineBaseline(1)), font, kBlack);
    }
    for (int y = 0; y < 60; y++) {
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(byLayout.At(x, y), byString.At(x, y)) << x << "," << y;
    }

    // "lig" of "Aligned" selected: the highlight lies behind those letters only.
    Canvas selected(100, 60);
    Painter painter(selected.Surface());
    const rgb_color highlight = make_color(0, 200, 0);
    // The selection runs from offset 1 up to but not including 4.
    layout.Draw(painter, BPoint(10, 5), kBlack, 1, 4, highlight);
    int top = static_cast<int>(5 + layout.LineTop(0));
    int bottom = static_cast<int>(5 + layout.LineTop(0) + layout.LineHeight(0)) - 1;
    // Rounds inwards to columns wholly inside the highlight: edges at 16.3 and 30.6 give columns
    // 17 and 29. Columns 16 and 30 are only partly covered, so the white checks step two columns
    // out, to 15 and 31.
    int left = static_cast<int>(std::ceil(10 + layout.CaretX(1)));
    int right = static_cast<int>(10 + layout.CaretX(4)) - 1;
    EXPECT_EQ(selected.At(left, top), highlight);
    EXPECT_EQ(selected.At(right, bottom), highlight);
    EXPECT_EQ(selected.At(left - 2, top), kWhite);
    EXPECT_EQ(selected.At(right + 2, bottom), kWhite);
    // Two rows below is already the second line, which the highlight must not reach.
    EXPECT_EQ(selected.At(left, bottom + 2), kWhite);
}
