#include "Font.h"

#include <gtest/gtest.h>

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
    float previous = 0;
    for (const char* text : {"a", "ab", "abc", "abc def", "abc def ghi"}) {
        float width = font.StringWidth(text);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_EQ(font.StringWidth(""), 0);
    EXPECT_EQ(font.StringWidth("abcdef", 3), font.StringWidth("abc"));
}
