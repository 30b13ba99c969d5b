/*
 * Checks how BFont measures text and how it stores, limits and copies its attributes. Widths and
 * heights are compared with one another instead of with fixed numbers, so the tests state
 * relations such as wider, equal or about double. The defaults are exact, however: the tests
 * expect DejaVu Sans at size 12 and the shared be_plain_font, be_bold_font and be_fixed_font to be
 * set up.
 */
#include "kit/interface/Font.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Font, DefaultIsTheSystemPlainFont)
{
    BFont font;
    EXPECT_EQ(font, *be_plain_font);
    EXPECT_STREQ(font.FamilyName(), "DejaVu Sans");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);
    EXPECT_EQ(font.Spacing(), B_CHAR_SPACING);
    EXPECT_STREQ(be_fixed_font->FamilyName(), "DejaVu Sans Mono");
    EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
}

TEST(Font, StringWidthGrowsWithTheText)
{
    BFont font;
    // Starting from zero also requires the first, one-letter text to have a width of its own.
    float previous = 0;
    for (const char* text : {"a", "ab", "abc", "abc def", "abc def ghi"}) {
        float width = font.StringWidth(text);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_EQ(font.StringWidth(""), 0);
    // The second argument limits how much of the text is measured, so the rest of the string must
    // not count.
    EXPECT_EQ(font.StringWidth("abcdef", 3), font.StringWidth("abc"));
}

TEST(Font, FacesAndSpacingChangeTheWidth)
{
    const char* text = "The logarithm of the domain";
    BFont plain;
    BFont condensed;
    condensed.SetFace(B_CONDENSED_FACE);
    BFont bold(be_bold_font);
    // The factor asks for condensed text at least five percent narrower, so a mere rounding
    // difference does not pass.
    EXPECT_LT(condensed.StringWidth(text), plain.StringWidth(text) * 0.95f);
    EXPECT_GT(bold.StringWidth(text), plain.StringWidth(text));

    // Whole-pixel spacing gives whole-pixel widths; string spacing keeps the fractions and so
    // stays close to them.
    BFont exact;
    exact.SetSpacing(B_STRING_SPACING);
    for (float size : {7.0f, 11.0f, 12.0f, 13.5f}) {
        plain.SetSize(size);
        exact.SetSize(size);
        float rounded = plain.StringWidth(text);
        EXPECT_EQ(rounded, std::round(rounded)) << size;
        EXPECT_NEAR(exact.StringWidth(text), rounded, rounded * 0.1f) << size;
    }

    // Fixed spacing gives every character the same cell, in a proportional family too.
    BFont fixed;
    fixed.SetSpacing(B_FIXED_SPACING);
    EXPECT_EQ(fixed.StringWidth("iiii"), fixed.StringWidth("MMMM"));
    // Four cells against twice two cells: the width is a plain multiple of the cell, with nothing
    // added at the ends.
    EXPECT_EQ(fixed.StringWidth("iiii"), 2 * fixed.StringWidth("ii"));
    EXPECT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
    // The contrast to the fixed cells: this font still has its default spacing, at 13.5, the last
    // size set in the loop.
    EXPECT_LT(plain.StringWidth("iiii"), plain.StringWidth("MMMM"));
}

TEST(Font, HeightScalesWithSize)
{
    BFont font;
    font_height small, large;
    font.GetHeight(&small);
    font.SetSize(24);
    font.GetHeight(&large);
    EXPECT_GT(small.ascent, small.descent);
    EXPECT_GT(small.descent, 0);
    EXPECT_GE(small.leading, 0);
    // Going from size 12 to 24 should double each measure; the tolerance of 2 leaves room for
    // rounding.
    EXPECT_NEAR(large.ascent, 2 * small.ascent, 2);
    EXPECT_NEAR(large.descent, 2 * small.descent, 2);
}

TEST(Font, MasksCopyOnlyWhatTheyName)
{
    BFont source;
    // Each attribute is moved off its default, so one copied without being named in the mask would
    // show in the target.
    source.SetSize(7);
    source.SetFace(B_CONDENSED_FACE);
    source.SetSpacing(B_STRING_SPACING);
    source.SetShear(60);
    source.SetFamilyAndFace("DejaVu Sans Mono", B_CONDENSED_FACE);

    BFont target;
    target.SetAttributesFrom(source, B_FONT_FACE | B_FONT_SPACING);
    EXPECT_EQ(target.Face(), B_CONDENSED_FACE);
    EXPECT_EQ(target.Spacing(), B_STRING_SPACING);
    // Size, shear and family were not in the mask and must still have their defaults, not 7, 60
    // and the Mono family.
    EXPECT_EQ(target.Size(), 12);
    EXPECT_EQ(target.Shear(), 90);
    EXPECT_STREQ(target.FamilyName(), "DejaVu Sans");

    target.SetAttributesFrom(source, B_FONT_SIZE | B_FONT_SHEAR);
    EXPECT_EQ(target.Size(), 7);
    EXPECT_EQ(target.Shear(), 60);
    target.SetAttributesFrom(source, B_FONT_ALL);
    EXPECT_EQ(target, source);
}

TEST(Font, ValuesAreKeptInRange)
{
    BFont font;
    // NaN compares false with everything, so limits alone need not catch it; the size already set
    // stays.
    font.SetSize(NAN);
    EXPECT_EQ(font.Size(), 12);
    font.SetSize(-3);
    // Sizes are clamped to the range 1 to 1000 and not refused: -3 becomes 1, and 1e9 becomes
    // 1000.
    EXPECT_EQ(font.Size(), 1);
    font.SetSize(1e9f);
    EXPECT_EQ(font.Size(), 1000);
    font.SetShear(10);
    EXPECT_EQ(font.Shear(), 45);
    font.SetSpacing(77);
    EXPECT_EQ(font.Spacing(), B_CHAR_SPACING);
    font.SetFace(0);
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);
    // The regular bit gives way when another face is named with it, while a face of 0 above turns
    // into regular.
    font.SetFace(B_REGULAR_FACE | B_BOLD_FACE);
    EXPECT_EQ(font.Face(), B_BOLD_FACE);
    EXPECT_EQ(font.SetFamilyAndFace("", B_REGULAR_FACE), B_BAD_VALUE);
    // The refused call must leave the family as it was.
    EXPECT_STREQ(font.FamilyName(), "DejaVu Sans");
    // Text that is not UTF-8 is measured, not refused.
    EXPECT_GT(font.StringWidth("ab\xff\xfe"), font.StringWidth("ab"));
    EXPECT_EQ(font.StringWidth(nullptr), 0);
    EXPECT_EQ(font.StringWidth("abc", -4), 0);
}

TEST(Font, StylesReadAndWriteAsFaces)
{
    struct Case {
        const char* style;
        uint16 face;
        // What GetFamilyAndStyle gives back. It may differ from the style set, since only the face
        // is kept: "ExtraLight" becomes B_LIGHT_FACE and reads back as "Light", and "Italic" reads
        // back as "Oblique".
        const char* written;
    };
    const Case cases[] = {
        {"Book", B_REGULAR_FACE, "Book"},
        {"Bold", B_BOLD_FACE, "Bold"},
        {"Condensed Bold Oblique", B_CONDENSED_FACE | B_BOLD_FACE | B_ITALIC_FACE,
         "Condensed Bold Oblique"},
        {"ExtraLight", B_LIGHT_FACE, "Light"},
        {"Italic", B_ITALIC_FACE, "Oblique"},
    };
    for (const Case& c : cases) {
        BFont font;
        ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans", c.style), B_OK);
        EXPECT_EQ(font.Face(), c.face) << c.style;
        font_family family;
        font_style style;
        font.GetFamilyAndStyle(&family, &style);
        EXPECT_STREQ(family, "DejaVu Sans");
        EXPECT_STREQ(style, c.written);
    }
}
