// vordane-render's figures as a user asks for them: axes and titles as text in an SVG, a
// chosen rectangle of the plane framed exactly, the print palette, a picture on standard
// output, the steps of a chain as the pages of one PDF, and the version in the JSON.

#include "RenderProgram.h"

#include "../support/ScratchDir.h"

#include "VordaneVersion.h"
#include "common/ColourTable.h"
#include "paint/PlanePalette.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        count++;
    return count;
}

// The pages of a PDF file: its page objects, told from the one that lists them.
size_t PdfPages(const std::string& pdf)
{
    return Count(pdf, "/Type /Page") - Count(pdf, "/Type /Pages");
}

// A PDF without the lines that hold the moment it was made.
std::string WithoutDates(const std::string& pdf)
{
    std::string kept;
    size_t start = 0;
    while (start < pdf.size()) {
        size_t end = pdf.find('\n', start);
        end = end == std::string::npos ? pdf.size() : end + 1;
        const std::string line = pdf.substr(start, end - start);
        if (line.find("CreationDate") == std::string::npos &&
            line.find("ModDate") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

// Runs the program with TMPDIR set to `folder`, so a test sees every file it makes.
ProgramResult RunWithTemporaryFolder(const std::vector<std::string>& arguments,
                                     const std::string& folder, const std::string& temporary)
{
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> before =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TMPDIR", temporary.c_str(), 1);
    ProgramResult result = RunRender(arguments, folder);
    if (before.has_value())
        setenv("TMPDIR", before->c_str(), 1);
    else
        unsetenv("TMPDIR");
    return result;
}

bool Same(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A PNG file's pixels, read once.
struct Picture {
    explicit Picture(const std::string& path)
    {
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(image);
            width = cairo_image_surface_get_width(image);
            height = cairo_image_surface_get_height(image);
            const unsigned char* data = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < height; y++) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
                pixels.insert(pixels.end(), row, row + width);
            }
        }
        cairo_surface_destroy(image);
    }

    rgb_color At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return make_color(0, 0, 0, 0);
        const uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
        return make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff);
    }

    // How many pixels of the block of `w` x `h` at (x, y) have that colour.
    int CountIn(int x, int y, int w, int h, rgb_color colour) const
    {
        int count = 0;
        for (int j = y; j < y + h; j++) {
            for (int i = x; i < x + w; i++)
                count += Same(At(i, j), colour) ? 1 : 0;
        }
        return count;
    }

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST(FigureProgramTest, AxesAndTitlesAreTextInTheSvg)
{
    ScratchDir dir;
    ProgramResult plain = RunRender({"sqrt", "-o", "plain.svg"}, dir.Path(""));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(dir.Get("plain.svg").find("<text"), std::string::npos);

    // The start's grid is 1.6 units apart, 40 pixels at 25 pixels a unit: numbers every other
    // tick, 3.2 apart.
    ProgramResult axes = RunRender({"sqrt", "--axes", "-o", "axes.svg"}, dir.Path(""));
    ASSERT_EQ(axes.status, 0) << axes.err;
    const std::string svg = dir.Get("axes.svg");
    for (const char* text : {">3.2</text>", ">-6.4</text>", ">3.2i</text>", ">-3.2i</text>",
                             ">grid spacing 1.6</text>", ">1: W = sqrt(Z)</text>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;

    ProgramResult titled =
        RunRender({"sqrt", "--title", "Roots & <branches>", "-o", "titled.svg"}, dir.Path(""));
    ASSERT_EQ(titled.status, 0) << titled.err;
    const std::string titledSvg = dir.Get("titled.svg");
    EXPECT_NE(titledSvg.find(">Roots &amp; &lt;branches&gt;</text>"), std::string::npos);
    EXPECT_EQ(titledSvg.find(">3.2</text>"), std::string::npos);
}

TEST(FigureProgramTest, TheViewsCornersAreThePicturesCorners)
{
    // The domain itself framed: its outline runs along the picture's outermost pixels, and
    // its corner markers sit in the picture's corners. The polar grid is drawn over it all,
    // so rows are judged by most of their pixels.
    ScratchDir dir;
    ProgramResult fit = RunRender({"--rect", "1,1,3,2", "sqrt", "--step", "0", "--view", "1,3,1,2",
                                   "--size", "400x200", "-o", "fit.png"},
                                  dir.Path(""));
    ASSERT_EQ(fit.status, 0) << fit.err;
    const Picture picture(dir.Path("fit.png"));
    ASSERT_EQ(picture.width, 400);
    const rgb_color black = make_color(0, 0, 0);
    const rgb_color region = PlanePalette::Of(PaletteKind::kScreen).region;
    const rgb_color background = PlanePalette::Of(PaletteKind::kScreen).background;
    // The left and top edges are the outline's; a rectangle covers its right and bottom
    // edges' pixels too, so there the fill reaches the picture's last pixels.
    EXPECT_GT(picture.CountIn(10, 0, 380, 1, black), 300);
    EXPECT_GT(picture.CountIn(0, 10, 1, 180, black), 140);
    EXPECT_GT(picture.CountIn(10, 1, 380, 1, region), 300);
    EXPECT_GT(picture.CountIn(10, 199, 380, 1, region), 300);
    EXPECT_GT(picture.CountIn(399, 10, 1, 180, region), 140);
    EXPECT_EQ(picture.CountIn(0, 0, 400, 200, background), 0);
    // Lower left, lower right, upper right, upper left: each marker in its corner.
    const struct {
        int x, y, entry;
    } corners[] = {{0, 196, 1}, {396, 196, 2}, {396, 0, 3}, {0, 0, 5}};
    for (const auto& c : corners)
        EXPECT_GE(picture.CountIn(c.x, c.y, 4, 4, ColourTable::Entry(c.entry)), 1) << c.entry;

    // A square picture of the same view: the scale fits the width, the rest is padded above
    // and below with more of the plane.
    ProgramResult padded = RunRender({"--rect", "1,1,3,2", "sqrt", "--step", "0", "--view",
                                      "1,3,1,2", "--size", "400", "-o", "padded.png"},
                                     dir.Path(""));
    ASSERT_EQ(padded.status, 0) << padded.err;
    const Picture square(dir.Path("padded.png"));
    EXPECT_EQ(square.CountIn(0, 0, 400, 100, region), 0);
    EXPECT_GT(square.CountIn(10, 99, 380, 1, background), 250);
    EXPECT_GT(square.CountIn(10, 100, 380, 1, black), 250);
    EXPECT_GT(square.CountIn(10, 101, 380, 1, region), 250);
    EXPECT_GT(square.CountIn(10, 299, 380, 1, region), 250);
    EXPECT_GT(square.CountIn(10, 300, 380, 1, black), 250);
    EXPECT_EQ(square.CountIn(0, 301, 400, 99, region), 0);
    EXPECT_GT(square.CountIn(10, 301, 380, 1, background), 250);
}

TEST(FigureProgramTest, ThePrintPaletteDrawsOnAWhitePage)
{
    ScratchDir dir;
    ProgramResult print = RunRender(
        {"--rect", "-1,-1,1,1", "sqrt", "--step", "0", "--palette", "print", "-o", "print.png"},
        dir.Path(""));
    ASSERT_EQ(print.status, 0) << print.err;
    const PlanePalette& palette = PlanePalette::Of(PaletteKind::kPrint);
    const Picture picture(dir.Path("print.png"));
    EXPECT_TRUE(Same(picture.At(10, 10), palette.background));
    EXPECT_TRUE(Same(picture.At(235, 215), palette.region));
}

TEST(FigureProgramTest, StandardOutputHoldsTheFileByteForByte)
{
    ScratchDir dir;
    ScratchDir temporary;
    for (const char* format : {"png", "svg", "pdf"}) {
        SCOPED_TRACE(format);
        const std::string name = std::string("figure.") + format;
        ProgramResult file =
            RunRender({"sqrt", "--axes", "--lines", "4", "-o", name}, dir.Path(""));
        ASSERT_EQ(file.status, 0) << file.err;
        ProgramResult out = RunWithTemporaryFolder(
            {"sqrt", "--axes", "--lines", "4", "--format", format, "-o", "-"}, dir.Path(""),
            temporary.Path(""));
        ASSERT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.err, "");
        // Compared whole, and not shown when they differ: they are pictures.
        const std::string written = dir.Get(name);
        if (std::string(format) == "pdf")
            EXPECT_TRUE(WithoutDates(out.out) == WithoutDates(written));
        else
            EXPECT_TRUE(out.out == written) << out.out.size() << " and " << written.size();
        EXPECT_TRUE(FilesIn(temporary.Path("")).empty());
    }
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 3u);

    // A run that fails writes nothing, anywhere.
    ProgramResult refused = RunWithTemporaryFolder({"-c", "0", "-d", "0", "mobius", "-o", "-"},
                                                   dir.Path(""), temporary.Path(""));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(FilesIn(temporary.Path("")).empty());
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 3u);
}

TEST(FigureProgramTest, EveryStepIsAPageOfOnePdf)
{
    ScratchDir dir;
    ProgramResult result = RunRender(
        {"--circle", "2,1,1", "log", "exp", "square", "--step", "all", "--axes", "-o", "steps.pdf"},
        dir.Path(""));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FilesIn(dir.Path("")), std::set<std::string>{"steps.pdf"});
    const std::string pdf = dir.Get("steps.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(PdfPages(pdf), 3u);
    // Each page of the size asked for, in points.
    EXPECT_EQ(Count(pdf, "/MediaBox [ 0 0 451 451 ]"), 3u);

    ProgramResult out =
        RunRender({"log", "exp", "--step", "all", "--format", "pdf", "--scale", "2", "-o", "-"},
                  dir.Path(""));
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(PdfPages(out.out), 2u);
    EXPECT_EQ(Count(out.out, "/MediaBox [ 0 0 902 902 ]"), 2u);
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 1u);

    // Other formats still write a file a step.
    ProgramResult svg = RunRender({"log", "exp", "--step", "all", "-o", "s.svg"}, dir.Path(""));
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(FilesIn(dir.Path("")), (std::set<std::string>{"steps.pdf", "s-1.svg", "s-2.svg"}));
}

TEST(FigureProgramTest, ThePictureGrowsWithItsScaleAndTheJsonNamesItsVersion)
{
    ScratchDir dir;
    ProgramResult result = RunRender(
        {"sqrt", "--scale", "2", "--size", "300x200", "-o", "big.png", "--json"}, dir.Path(""));
    ASSERT_EQ(result.status, 0) << result.err;
    uint32_t width = 0;
    uint32_t height = 0;
    PngSize(dir.Get("big.png"), &width, &height);
    EXPECT_EQ(width, 600u);
    EXPECT_EQ(height, 400u);
    EXPECT_EQ(result.out.rfind(std::string("{\"version\": \"") + kVordaneVersion + "\", ", 0), 0u)
        << result.out;
}
