// Writing what a view draws to PNG, SVG and PDF files: the same pixels as the window shows,
// valid files of the view's size, and nothing left behind when a file cannot be written.

#include "WindowTestSupport.h"

#include "../support/ScratchDir.h"

#include "Display.h"
#include "Errors.h"
#include "ViewPictureWriter.h"

#include <cairo/cairo.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace window_test;

namespace {

const rgb_color kBackground = make_color(222, 222, 200);
const rgb_color kYellow = make_color(220, 220, 0);

// A picture with a bit of everything the image views draw: a filled and stroked outline, an
// ellipse, lines, a marker square, text, and a child view on top.
class PictureView : public BView {
public:
    explicit PictureView(BRect frame) : BView(frame, "picture", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    {
        SetViewColor(kBackground);
    }

    void Draw(BRect) override
    {
        SetHighColor(kRed);
        FillRect(BRect(10, 10, 29, 29));
        const BPoint outline[] = {BPoint(50, 10), BPoint(110, 20), BPoint(80, 70), BPoint(45, 50)};
        SetHighColor(kYellow);
        FillPolygon(outline, 4);
        SetHighColor(kBlack);
        StrokePolygon(outline, 4);
        SetHighColor(0, 200, 255);
        StrokeEllipse(BRect(20, 40, 100, 100));
        SetHighColor(kBlue);
        StrokeLine(BPoint(0, 60), BPoint(Bounds().right, 60));
        SetHighColor(kBlack);
        DrawString("w = z", BPoint(10, 90));
        fDraws++;
    }

    std::atomic<int> fDraws{0};
};

// A window like an image window: a strip across the top, and the picture view below it.
struct PictureWindow {
    BWindow* window;
    PictureView* view;
    BView* child;
};

PictureWindow MakeWindow()
{
    PictureWindow made;
    made.window = new BWindow(BRect(100, 100, 259, 239), "picture", B_TITLED_WINDOW, 0);
    made.window->AddChild(
        new RecordingView(BRect(0, 0, 159, 19), "strip", B_FOLLOW_NONE, 0, kGreen));
    made.view = new PictureView(BRect(0, 20, 159, 139));
    made.child = new RecordingView(BRect(130, 90, 149, 109), "child", B_FOLLOW_NONE, 0, kBlue);
    made.view->AddChild(made.child);
    made.window->AddChild(made.view);
    made.window->Show();
    return made;
}

status_t WriteLocked(BView* view, const std::string& path, picture_format format)
{
    BWindow* window = view->Window();
    if (!window->Lock())
        return B_ERROR;
    status_t status = ViewPictureWriter::Write(view, path.c_str(), format);
    window->Unlock();
    return status;
}

rgb_color PixelOf(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

class ViewPictureWriterTest : public WindowTest {};

TEST_F(ViewPictureWriterTest, FormatComesFromTheEnding)
{
    const struct {
        const char* path;
        picture_format format;
    } cases[] = {
        {"figure.png", B_PICTURE_PNG},        {"notes/Figure.PNG", B_PICTURE_PNG},
        {"figure.svg", B_PICTURE_SVG},        {"figure.Svg", B_PICTURE_SVG},
        {"paper/fig.pdf", B_PICTURE_PDF},     {"figure.jpg", B_PICTURE_UNKNOWN_FORMAT},
        {"figure", B_PICTURE_UNKNOWN_FORMAT}, {"png", B_PICTURE_UNKNOWN_FORMAT},
        {".png", B_PICTURE_UNKNOWN_FORMAT},   {"figure.png.txt", B_PICTURE_UNKNOWN_FORMAT},
        {"", B_PICTURE_UNKNOWN_FORMAT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewPictureWriter::FormatForPath(c.path), c.format) << c.path;
    EXPECT_EQ(ViewPictureWriter::FormatForPath(nullptr), B_PICTURE_UNKNOWN_FORMAT);
}

TEST_F(ViewPictureWriterTest, PngHoldsExactlyThePixelsTheWindowShows)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    std::string path = dir.Path("picture.png");
    ASSERT_EQ(WriteLocked(made.view, path, B_PICTURE_PNG), B_OK);

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The view's size, not the window's: 160 by 120 pixels from (0, 20).
    ASSERT_EQ(cairo_image_surface_get_width(png), 160);
    ASSERT_EQ(cairo_image_surface_get_height(png), 120);
    EXPECT_EQ(PixelOf(png, 15, 15), kRed);
    EXPECT_EQ(PixelOf(png, 75, 30), kYellow);
    EXPECT_EQ(PixelOf(png, 140, 100), kBlue);
    EXPECT_EQ(PixelOf(png, 5, 110), kBackground);

    DisplayFrame frame;
    ASSERT_TRUE(fDriver.ReadFrame(made.window, &frame));
    int differing = 0;
    for (int y = 0; y < 120; y++) {
        for (int x = 0; x < 160; x++) {
            if (PixelOf(png, x, y) != frame.PixelAt(x, y + 20))
                differing++;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the file that differ from the window's";
    cairo_surface_destroy(png);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, TheWindowDrawsIntoItsOwnBufferAgainAfterwards)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, dir.Path("a.png"), B_PICTURE_PNG), B_OK);
    int draws = made.view->fDraws;
    ASSERT_TRUE(made.window->Lock());
    made.view->SetViewColor(kWhite);
    made.view->Invalidate();
    made.window->Unlock();
    Idle();
    EXPECT_GT(made.view->fDraws, draws);
    EXPECT_EQ(fDriver.Pixel(made.window, BPoint(5, 130)), kWhite);
    EXPECT_EQ(fDriver.Pixel(made.window, BPoint(15, 35)), kRed);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, SvgAndPdfAreDocumentsOfTheViewsSize)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, dir.Path("picture.svg"), B_PICTURE_SVG), B_OK);
    ASSERT_EQ(WriteLocked(made.view, dir.Path("picture.pdf"), B_PICTURE_PDF), B_OK);

    std::string svg = dir.Get("picture.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(std::regex_search(svg, std::regex("<svg[^>]*width=\"160(pt)?\"[^>]*"
                                                  "height=\"120(pt)?\"")))
        << svg.substr(0, 300);
    // The red square and the yellow outline are there as vector fills.
    EXPECT_TRUE(std::regex_search(svg, std::regex("rgb\\(100%, ?0%, ?0%\\)")));
    EXPECT_TRUE(std::regex_search(svg, std::regex("rgb\\(86\\.27\\d*%, ?86\\.27\\d*%, ?0%\\)")));
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    std::string pdf = dir.Get("picture.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(std::regex_search(pdf, std::regex("/MediaBox \\[ *0 0 160 120 *\\]")));
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);

    // Nothing but the two pictures is left in the folder.
    std::vector<std::string> files = FilesIn(dir.Path(""));
    EXPECT_EQ(files.size(), 2u);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, ReplacingAFileLeavesOnlyTheNewPicture)
{
    ScratchDir dir;
    std::string path = dir.Put("picture.png", "an older file");
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, path, B_PICTURE_PNG), B_OK);
    EXPECT_EQ(dir.Get("picture.png").substr(1, 3), "PNG");
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 1u);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, AFileThatCannotBeWrittenLeavesNothingBehind)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    PictureWindow made = MakeWindow();
    Idle();
    const struct {
        std::string path;
        status_t status;
    } cases[] = {
        {dir.Path("missing/picture.png"), B_ENTRY_NOT_FOUND},
        {dir.Path("folder"), B_IS_A_DIRECTORY},
        {dir.Path("folder/"), B_IS_A_DIRECTORY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewPictureWriter::CheckWritable(c.path.c_str()), c.status) << c.path;
        EXPECT_EQ(WriteLocked(made.view, c.path, B_PICTURE_PNG), c.status) << c.path;
    }
    EXPECT_EQ(ViewPictureWriter::CheckWritable(dir.Path("fine.png").c_str()), B_OK);
    EXPECT_EQ(WriteLocked(made.view, dir.Path("picture.gif"), B_PICTURE_UNKNOWN_FORMAT),
              B_BAD_VALUE);
    std::vector<std::string> files = FilesIn(dir.Path(""));
    EXPECT_EQ(files, std::vector<std::string>{"folder"});
    EXPECT_TRUE(FilesIn(dir.Path("folder")).empty());
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, RefusesAViewWhoseWindowIsNotLocked)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    std::string path = dir.Path("picture.png");
    EXPECT_EQ(ViewPictureWriter::Write(made.view, path.c_str(), B_PICTURE_PNG), B_BAD_VALUE);
    PictureView loose(BRect(0, 0, 9, 9));
    EXPECT_EQ(ViewPictureWriter::Write(&loose, path.c_str(), B_PICTURE_PNG), B_BAD_VALUE);
    EXPECT_EQ(ViewPictureWriter::Write(nullptr, path.c_str(), B_PICTURE_PNG), B_BAD_VALUE);
    EXPECT_TRUE(FilesIn(dir.Path("")).empty());
    made.window->Quit();
}
