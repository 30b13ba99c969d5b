// Pictures of views at a scale, SVG pictures that keep their text as text, and PDF documents of
// several pages, each a view drawn as ViewPictureWriter draws it.

#include "../support/ScratchDir.h"

#include "kit/display/Display.h"
#include "kit/interface/PicturePages.h"
#include "kit/interface/View.h"
#include "kit/interface/ViewPictureWriter.h"
#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);

// A white view with one black pixel at (5, 5), a one-pixel line along row 20, and a label.
class MarkView : public BView {
public:
    MarkView(BRect frame, const char* label)
        : BView(frame, "mark", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fLabel(label)
    {
        SetViewColor(kWhite);
    }

    void Draw(BRect) override
    {
        SetHighColor(kBlack);
        FillRect(BRect(5, 5, 5, 5));
        StrokeLine(BPoint(0, 20), BPoint(Bounds().right, 20));
        if (!fLabel.empty())
            DrawString(fLabel.c_str(), BPoint(10, 40));
    }

private:
    std::string fLabel;
};

// Each search resumes one character past the last match, so overlapping matches count as well. An
// empty search text would match at every position.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        count++;
    return count;
}

} // namespace

TEST(PicturePagesTest, AScaledPictureDrawsEveryPixelAsABlock)
{
    MarkView view(BRect(0, 0, 49, 49), "");
    for (float scale : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        DisplayFrame frame;
        ASSERT_EQ(ViewPictureWriter::Draw(&view, &frame, scale), B_OK);
        const int s = static_cast<int>(scale);
        ASSERT_EQ(frame.width, 50 * s);
        ASSERT_EQ(frame.height, 50 * s);
        // At scale 2 the pixel (5, 5) must fill 10 to 11 both ways and row 20 must fill rows 40
        // and 41; the samples run diagonally through each block.
        for (int d = 0; d < s; d++) {
            EXPECT_EQ(frame.PixelAt(5 * s + d, 5 * s + d), kBlack);
            EXPECT_EQ(frame.PixelAt(30 * s + d, 20 * s + d), kBlack);
        }
        // The neighbours just outside stay white, at scale 2 columns 9 and 12 and rows 39 and 42,
        // so a block neither spreads nor blends into its surroundings.
        EXPECT_EQ(frame.PixelAt(6 * s, 5 * s), kWhite);
        EXPECT_EQ(frame.PixelAt(5 * s - 1, 5 * s), kWhite);
        EXPECT_EQ(frame.PixelAt(30 * s, 20 * s + s), kWhite);
        EXPECT_EQ(frame.PixelAt(30 * s, 20 * s - 1), kWhite);
    }
    DisplayFrame frame;
    EXPECT_EQ(ViewPictureWriter::Draw(&view, &frame, 0), B_BAD_VALUE);
    // A factor of 1000 would need 50000 by 50000 pixels, 2.5 billion in all, and must come back as
    // an error.
    EXPECT_EQ(ViewPictureWriter::Draw(&view, &frame, 1000), B_NO_MEMORY);
}

TEST(PicturePagesTest, AnSvgKeepsItsTextAsText)
{
    ScratchDir dir;
    // The label holds characters that XML reserves, so the search below also proves that they are
    // escaped.
    MarkView view(BRect(0, 0, 99, 59), "a < b & \"c\"");
    for (float scale : {1.0f, 2.0f}) {
        PartFile file;
        const std::string path = dir.Path("label.svg");
        ASSERT_EQ(file.SetTo(path.c_str()), B_OK);
        ASSERT_EQ(ViewPictureWriter::Write(&view, &file, B_PICTURE_SVG, scale), B_OK);
        ASSERT_EQ(file.Commit(), B_OK);
        const std::string svg = dir.Get("label.svg");
        // At the base line's left end, in the file's units, and transparent over the glyphs.
        const std::string place =
            scale == 1 ? "x=\"10.00\" y=\"41.00\"" : "x=\"20.00\" y=\"82.00\"";
        // The view draws its text at (10, 40), yet y is 41 at scale 1 and 82 at scale 2: one is
        // added before scaling.
        EXPECT_NE(svg.find("<text " + place), std::string::npos) << svg.substr(0, 400);
        EXPECT_NE(svg.find("fill-opacity=\"0\">a &lt; b &amp; &quot;c&quot;</text>"),
                  std::string::npos);
        // The closing tag has six characters, so a start at size minus 7 leaves exactly one
        // character after it.
        EXPECT_EQ(svg.rfind("</svg>"), svg.size() - 7);
    }
}

TEST(PicturePagesTest, APdfHoldsAPageAView)
{
    ScratchDir dir;
    MarkView first(BRect(0, 0, 99, 49), "one");
    MarkView second(BRect(0, 0, 199, 79), "");
    PartFile file;
    ASSERT_EQ(file.SetTo(dir.Path("pages.pdf").c_str()), B_OK);
    {
        PicturePages pages(&file, 2);
        EXPECT_EQ(pages.AddPage(&first), B_OK);
        EXPECT_EQ(pages.AddPage(&second), B_OK);
        EXPECT_EQ(pages.AddPage(&first), B_OK);
        EXPECT_EQ(pages.CountPages(), 3);
        EXPECT_EQ(pages.Finish(), B_OK);
    }
    ASSERT_EQ(file.Commit(), B_OK);
    const std::string pdf = dir.Get("pages.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The search for a page also matches inside "/Type /Pages", so those matches are taken off;
    // with one such node the sum is 4 - 1 = 3.
    EXPECT_EQ(Count(pdf, "/Type /Page") - Count(pdf, "/Type /Pages"), 3u);
    // Page sizes are view sizes times the scale of 2: 100 by 50 gives 200 by 100, found twice
    // because the first view was added twice.
    EXPECT_EQ(Count(pdf, "/MediaBox [ 0 0 200 100 ]"), 2u);
    EXPECT_EQ(Count(pdf, "/MediaBox [ 0 0 400 160 ]"), 1u);

    // A document without a page is no document, and one error holds for the rest.
    PartFile none;
    ASSERT_EQ(none.SetTo(dir.Path("none.pdf").c_str()), B_OK);
    PicturePages empty(&none);
    EXPECT_EQ(empty.Finish(), B_BAD_VALUE);
    PartFile bad;
    ASSERT_EQ(bad.SetTo(dir.Path("bad.pdf").c_str()), B_OK);
    PicturePages pages(&bad);
    // Edges are inclusive, so a right edge of -1 means a width of zero.
    MarkView invalid(BRect(0, 0, -1, -1), "");
    EXPECT_EQ(pages.AddPage(&invalid), B_BAD_VALUE);
    // The same view was accepted by the document above; here it is refused because the earlier
    // error sticks, and Finish reports it again.
    EXPECT_EQ(pages.AddPage(&first), B_BAD_VALUE);
    EXPECT_EQ(pages.Finish(), B_BAD_VALUE);
}
