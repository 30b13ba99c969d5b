// Writing what a view draws to PNG, SVG and PDF files: the same pixels as the window shows,
// valid files of the view's size, and nothing left behind when a file cannot be written. A view
// in no window is drawn just as it would be in a window, without a display ever being chosen.

#include "WindowTestSupport.h"

#include "../support/ScratchDir.h"

#include "PngPixel.h"
#include "kit/display/Display.h"
#include "kit/interface/Polygon.h"
#include "kit/interface/ViewPictureWriter.h"
#include "kit/support/Errors.h"

#include <SDL2/SDL.h>
#include <cairo/cairo.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace window_test;

namespace {

// The ground of both picture views, and so the colour expected wherever their drawing leaves a
// pixel untouched, such as (5, 110) of the picture window's view.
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
        // A rectangle includes its right and bottom edges, so this square covers pixels 10 to 29
        // both ways, 20 by 20. The tests sample it at (15, 15), well away from the edges.
        SetHighColor(kRed);
        FillRect(BRect(10, 10, 29, 29));
        const BPoint outline[] = {BPoint(50, 10), BPoint(110, 20), BPoint(80, 70), BPoint(45, 50)};
        SetHighColor(kYellow);
        // The fill comes before the stroke so that the black outline stays on top. The point (75,
        // 30), which the PNG test samples, lies inside the outline and clear of the ellipse and
        // the lines.
        FillPolygon(outline, 4);
        SetHighColor(kBlack);
        StrokePolygon(outline, 4);
        SetHighColor(0, 200, 255);
        StrokeEllipse(BRect(20, 40, 100, 100));
        SetHighColor(kBlue);
        StrokeLine(BPoint(0, 60), BPoint(Bounds().right, 60));
        SetHighColor(kBlack);
        DrawString("w = z", BPoint(10, 90));
        // Counts drawings into a picture as well as those into the window, so a test that waits
        // for a redraw must take its starting count after the picture is written.
        fDraws++;
    }

    // Atomic because the window's thread draws while the test's thread reads the count without
    // locking the window.
    std::atomic<int> fDraws{0};
};

// A window like an image window: a strip across the top, and the picture view below it.
struct PictureWindow {
    BWindow* window;
    PictureView* view;
    BView* child;
};

// Builds a window of 160 by 140 pixels: 20 rows of strip, then the picture view's 160 by 120. Row
// y of the view is therefore row y + 20 of the window, an offset the tests add when they compare
// the two. The views are added before Show, while the test's thread still has the window to
// itself. The caller ends the window with Quit.
PictureWindow MakeWindow()
{
    PictureWindow made;
    made.window = new BWindow(BRect(100, 100, 259, 239), "picture", B_TITLED_WINDOW, 0);
    made.window->AddChild(
        new RecordingView(BRect(0, 0, 159, 19), "strip", B_FOLLOW_NONE, 0, kGreen));
    made.view = new PictureView(BRect(0, 20, 159, 139));
    // In the picture view's coordinates, so the child covers (140, 100) there. A blue pixel at
    // that place in the file shows that children are drawn into the picture too.
    made.child = new RecordingView(BRect(130, 90, 149, 109), "child", B_FOLLOW_NONE, 0, kBlue);
    made.view->AddChild(made.child);
    made.window->AddChild(made.view);
    made.window->Show();
    return made;
}

// Takes the lock that Write demands for a view in a window, and gives it back whatever the result.
// The view must be in a window, as the pointer is used unchecked. A lock that fails gives B_ERROR,
// which none of the tests expect from Write itself.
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
    // Cairo may still hold back drawing to the surface, so it is flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // A pixel is one 32-bit number in the machine's byte order, with alpha in the top byte:
    // 0xffdcdc00 comes out as 220, 220, 0 with alpha 255, the yellow above. Rows are stride bytes
    // apart, which can be more than width * 4. The coordinates are not checked and must lie inside
    // the image.
    uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
}

// Lists the names directly inside the folder, subfolders included but not what they hold, so a
// leftover temporary file would show up in the count. The order is unspecified; callers compare a
// size or a single name.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// How many of the width x height pixels two pictures disagree on.
template <typename First, typename Second>
int DifferingPixels(int width, int height, First first, Second second)
{
    // Counting all the differences, rather than stopping at the first, lets a failure tell a stray
    // edge pixel from a picture that is wrong throughout.
    int differing = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // Both readers get the same coordinates. Where one picture sits lower in a window, the
            // caller's lambda adds the offset.
            if (first(x, y) != second(x, y))
                differing++;
        }
    }
    return differing;
}

// Checks the start, the page size and the end of the document, so a file that was cut short fails
// on its missing closing tag.
void ExpectSvgPage(const std::string& svg, int width, int height)
{
    // Searching backwards from position 0 can match nowhere but at the very start, which makes
    // this a test for a prefix.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The size may be written with or without the unit: both width="160" and width="160pt" match
    // for 160. Width has to come before height within the svg tag.
    std::regex size("<svg[^>]*width=\"" + std::to_string(width) + "(pt)?\"[^>]*height=\"" +
                    std::to_string(height) + "(pt)?\"");
    EXPECT_TRUE(std::regex_search(svg, size)) << svg.substr(0, 300);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

void ExpectPdfPage(const std::string& pdf, int width, int height)
{
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Spaces just inside the brackets are optional, so "[0 0 160 120]" and "[ 0 0 160 120 ]" both
    // match for a page of 160 by 120.
    std::regex box("/MediaBox \\[ *0 0 " + std::to_string(width) + " " + std::to_string(height) +
                   " *\\]");
    EXPECT_TRUE(std::regex_search(pdf, box));
    // The end marker must stand within the last 16 bytes. The size is compared first because
    // subtracting 16 from a shorter file's unsigned size would wrap round to a huge position.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);
}

// Fills far beyond its own bounds, which the clip to the view must cut off.
class OverdrawView : public BView {
public:
    OverdrawView(BRect frame, rgb_color color)
        : BView(frame, "overdraw", B_FOLLOW_NONE, B_WILL_DRAW), fColor(color)
    {
    }
    void Draw(BRect) override
    {
        SetHighColor(fColor);
        // Reaches 500 units past the view's origin in each direction, enough to cover the whole
        // parent if the clip were missing.
        FillRect(BRect(-500, -500, 500, 500));
    }

private:
    rgb_color fColor;
};

// The shapes a picture of a map is made of, drawn partly with the state a view starts with
// (black high colour, pen size 1) and partly with state set up before it is drawn (low colour,
// font); a child that overdraws and a hidden child that would cover everything.
class ShapesView : public BView {
public:
    // Where the markers below are, in the view's coordinates.
    static constexpr BPoint kBlackSquare{10, 10};
    // Inside the second square, x 28 to 47 and y 4 to 23, which is filled with the low colour.
    static constexpr BPoint kLowSquare{35, 10};
    // Both the centre that the star's points are computed from and the pixel tested. An even-odd
    // fill would leave a hole just here.
    static constexpr BPoint kStarCentre{90, 35};
    static constexpr BPoint kEllipseCentre{24, 45};
    // On the left edge of the stroked rectangle, whose x is 2, and between its top at 64 and its
    // bottom at 103.
    static constexpr BPoint kOutlinePixel{2, 80};
    // One pixel further in. It must still be background, which holds the outline to a width of
    // exactly one pixel.
    static constexpr BPoint kInsideOutline{3, 80};
    static constexpr BPoint kChild{119, 95};
    // Three pixels left of the child, which starts at x = 110. Blue here would mean that the
    // child's fill escaped its clip.
    static constexpr BPoint kBesideChild{107, 95};

    // All of this runs before the view has a window, and in the windowless tests it never gets
    // one. Colours, font and children must therefore be kept by the view itself until it is drawn.
    explicit ShapesView(BRect frame) : BView(frame, "shapes", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(kBackground);
        SetLowColor(kGreen);
        BFont font(be_bold_font);
        font.SetSize(15);
        SetFont(&font);
        AddChild(new OverdrawView(BRect(110, 85, 129, 104), kBlue));
        // Covers the view's full 160 by 120 pixels and is added last, above everything else. If
        // hiding were ignored, the whole picture would be red.
        BView* hidden = new OverdrawView(BRect(0, 0, 159, 119), kRed);
        AddChild(hidden);
        hidden->Hide();
    }

    void Draw(BRect) override
    {
        // Uses whatever high colour the view has on entry. Draw leaves it black at the end, so
        // repeated drawings of a view that began black look alike, while a colour set from outside
        // shows in the first drawing only.
        FillRect(BRect(4, 4, 23, 23));
        FillRect(BRect(28, 4, 47, 23), B_SOLID_LOW);
        // A pentagram winds twice around its centre, which the non-zero rule fills.
        BPolygon star;
        for (int i = 0; i < 5; i++) {
            // Starts at the top, as y grows downwards, and turns 144 degrees a step, so each line
            // skips a corner. The first vertex is (90, 7) and the second about (106.5, 57.7).
            // Steps of 72 degrees would give a plain pentagon that winds round its centre just
            // once.
            double angle = -M_PI / 2 + i * 4 * M_PI / 5;
            BPoint vertex(static_cast<float>(kStarCentre.x + 28 * std::cos(angle)),
                          static_cast<float>(kStarCentre.y + 28 * std::sin(angle)));
            star.AddPoints(&vertex, 1);
        }
        SetHighColor(kRed);
        FillPolygon(&star);
        SetHighColor(kBlack);
        StrokePolygon(&star);
        const BPoint wedge[] = {BPoint(125, 30), BPoint(155, 35), BPoint(130, 55)};
        SetHighColor(kYellow);
        FillPolygon(wedge, 3);
        SetHighColor(kBlack);
        // The false leaves the outline open: no line runs from the last point (130, 55) back to
        // the first (125, 30).
        StrokePolygon(wedge, 3, false);
        SetHighColor(kBlue);
        // The ellipse spans x 4 to 43 and y 30 to 59, so its middle is (23.5, 44.5); the marker
        // (24, 45) is the pixel next to it.
        FillEllipse(BRect(4, 30, 43, 59));
        SetHighColor(kBlack);
        StrokeEllipse(BRect(48, 70, 97, 109));
        StrokeRect(BRect(2, 64, 41, 103));
        StrokeLine(BPoint(0, 115), BPoint(159, 62));
        SetPenSize(3);
        StrokeLine(BPoint(150, 64), BPoint(150, 80));
        // Puts the pen back to 1. The size outlives Draw, and the next drawing would otherwise
        // stroke the star and the outlines three wide.
        SetPenSize(1);
        // Drawn in the bold font of size 15 chosen in the constructor, so a picture that lost the
        // view's font would differ from the window here.
        DrawString("z+1", BPoint(122, 18));
    }
};

} // namespace

// The tests on this fixture set a window beside the written picture: they show it, wait with Idle
// until it has drawn, write under its lock, and read its pixels through fDriver. The windowless
// tests further down are plain TESTs without the fixture, since one of them requires that no
// display has been chosen in its process.
class ViewPictureWriterTest : public WindowTest {};

TEST_F(ViewPictureWriterTest, FormatComesFromTheEnding)
{
    // The last ending alone decides, in upper or lower case, and folders before the name do not
    // matter. An ending needs both a dot and a name in front of it, so "png" and ".png" give no
    // format.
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
    // Lets the window finish its first drawing, so that its frame is complete when it is compared
    // below.
    Idle();
    std::string path = dir.Path("picture.png");
    ASSERT_EQ(WriteLocked(made.view, path, B_PICTURE_PNG), B_OK);

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns a surface even when loading fails and reports the failure in its status, so a
    // null test would miss it.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The view's size, not the window's: 160 by 120 pixels from (0, 20).
    ASSERT_EQ(cairo_image_surface_get_width(png), 160);
    ASSERT_EQ(cairo_image_surface_get_height(png), 120);
    // Four known pixels come before the full comparison: red square, yellow outline, blue child
    // and bare ground. Without them, a file and a window that were both blank would agree.
    EXPECT_EQ(PixelOf(png, 15, 15), kRed);
    EXPECT_EQ(PixelOf(png, 75, 30), kYellow);
    EXPECT_EQ(PixelOf(png, 140, 100), kBlue);
    EXPECT_EQ(PixelOf(png, 5, 110), kBackground);

    DisplayFrame frame;
    ASSERT_TRUE(fDriver.ReadFrame(made.window, &frame));
    EXPECT_EQ(DifferingPixels(
                  160, 120, [&](int x, int y) { return PixelOf(png, x, y); },
                  [&](int x, int y) { return frame.PixelAt(x, y + 20); }),
              0)
        << "pixels of the file that differ from the window's";
    cairo_surface_destroy(png);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, TheWindowDrawsIntoItsOwnBufferAgainAfterwards)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, dir.Path("a.png"), B_PICTURE_PNG), B_OK);
    // Taken after the write, because drawing into the file also calls Draw and raises the count.
    int draws = made.view->fDraws;
    ASSERT_TRUE(made.window->Lock());
    // A new ground colour makes the redraw visible: the old pixels and the new ones differ
    // wherever nothing is painted over the ground.
    made.view->SetViewColor(kWhite);
    made.view->Invalidate();
    made.window->Unlock();
    Idle();
    // More than before is enough, since the number of redraws that one Invalidate leads to is not
    // what is tested.
    EXPECT_GT(made.view->fDraws, draws);
    // In the window's coordinates: (5, 130) is row 110 of the view, bare ground, and (15, 35) is
    // the view's (15, 15) in the red square. Both must change or stay in the window's own pixels,
    // not in a buffer left over from the picture.
    EXPECT_EQ(fDriver.Pixel(made.window, BPoint(5, 130)), kWhite);
    EXPECT_EQ(fDriver.Pixel(made.window, BPoint(15, 35)), kRed);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, AViewIsPrintingOnlyWhileItIsDrawnIntoAPicture)
{
    // Draw paints only what IsPrinting allows: a red square on the screen, green in a picture.
    class PrintingView : public BView {
    public:
        explicit PrintingView(BRect frame) : BView(frame, "printing", B_FOLLOW_NONE, B_WILL_DRAW)
        {
            SetViewColor(kWhite);
        }
        void Draw(BRect) override
        {
            SetHighColor(IsPrinting() ? kGreen : kRed);
            FillRect(BRect(0, 0, 9, 9));
        }
    };
    ScratchDir dir;
    BWindow* window = new BWindow(BRect(100, 100, 139, 139), "printing", B_TITLED_WINDOW, 0);
    PrintingView* shown = new PrintingView(BRect(0, 0, 39, 39));
    window->AddChild(shown);
    window->Show();
    Idle();
    const std::string path = dir.Path("printing.png");
    ASSERT_EQ(WriteLocked(shown, path, B_PICTURE_PNG), B_OK);
    EXPECT_EQ(PngPixel(path, 5, 5), kGreen);
    ASSERT_TRUE(window->Lock());
    // The state must be gone as soon as Write returns, before the window gets to draw again. The
    // redraw forced next then shows it from the screen's side, in red.
    EXPECT_FALSE(shown->IsPrinting());
    shown->Invalidate();
    window->Unlock();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(5, 5)), kRed);

    PrintingView loose(BRect(0, 0, 19, 19));
    EXPECT_FALSE(loose.IsPrinting());
    // A view in no window has no looper to lock, so Write is called directly. The path is the one
    // used before, and its file is replaced.
    ASSERT_EQ(ViewPictureWriter::Write(&loose, path.c_str(), B_PICTURE_PNG), B_OK);
    EXPECT_EQ(PngPixel(path, 5, 5), kGreen);
    EXPECT_FALSE(loose.IsPrinting());
    window->Quit();
}

TEST_F(ViewPictureWriterTest, SvgAndPdfAreDocumentsOfTheViewsSize)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, dir.Path("picture.svg"), B_PICTURE_SVG), B_OK);
    ASSERT_EQ(WriteLocked(made.view, dir.Path("picture.pdf"), B_PICTURE_PDF), B_OK);

    std::string svg = dir.Get("picture.svg");
    ExpectSvgPage(svg, 160, 120);
    // The red square and the yellow outline are there as vector fills.
    EXPECT_TRUE(std::regex_search(svg, std::regex("rgb\\(100%, ?0%, ?0%\\)")));
    // The yellow has red and green at 220 of 255, which is 86.27 percent, and blue at 0. The
    // pattern leaves the number of further decimals open.
    EXPECT_TRUE(std::regex_search(svg, std::regex("rgb\\(86\\.27\\d*%, ?86\\.27\\d*%, ?0%\\)")));
    ExpectPdfPage(dir.Get("picture.pdf"), 160, 120);

    // Nothing but the two pictures is left in the folder.
    std::vector<std::string> files = FilesIn(dir.Path(""));
    EXPECT_EQ(files.size(), 2u);
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, ReplacingAFileLeavesOnlyTheNewPicture)
{
    ScratchDir dir;
    // Write must accept a path that is already taken. The old text is no PNG, so finding the
    // signature afterwards proves that the contents were replaced.
    std::string path = dir.Put("picture.png", "an older file");
    PictureWindow made = MakeWindow();
    Idle();
    ASSERT_EQ(WriteLocked(made.view, path, B_PICTURE_PNG), B_OK);
    // A PNG file begins with one byte that is not text, followed by the letters PNG, hence the
    // start at index 1.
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
    // A path in a folder that does not exist, a path that is itself a folder, and the same folder
    // with a slash at its end. The last two must give the same status.
    const struct {
        std::string path;
        status_t status;
    } cases[] = {
        {dir.Path("missing/picture.png"), B_ENTRY_NOT_FOUND},
        {dir.Path("folder"), B_IS_A_DIRECTORY},
        {dir.Path("folder/"), B_IS_A_DIRECTORY},
    };
    for (const auto& c : cases) {
        // The check made beforehand and the write itself must give the same answer, so that a
        // caller can rely on the first to foretell the second.
        EXPECT_EQ(ViewPictureWriter::CheckWritable(c.path.c_str()), c.status) << c.path;
        EXPECT_EQ(WriteLocked(made.view, c.path, B_PICTURE_PNG), c.status) << c.path;
    }
    // The check must not create the file it asks about: "fine.png" is absent from the listing
    // below.
    EXPECT_EQ(ViewPictureWriter::CheckWritable(dir.Path("fine.png").c_str()), B_OK);
    EXPECT_EQ(WriteLocked(made.view, dir.Path("picture.gif"), B_PICTURE_UNKNOWN_FORMAT),
              B_BAD_VALUE);
    std::vector<std::string> files = FilesIn(dir.Path(""));
    EXPECT_EQ(files, std::vector<std::string>{"folder"});
    // Looked at separately because FilesIn does not descend, and a temporary file for "folder/"
    // could have ended up inside.
    EXPECT_TRUE(FilesIn(dir.Path("folder")).empty());
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, RefusesAViewWhoseWindowIsNotLocked)
{
    ScratchDir dir;
    PictureWindow made = MakeWindow();
    Idle();
    std::string path = dir.Path("picture.png");
    // Called without the lock that WriteLocked would take. The refusal has to come before the file
    // is touched, as the empty folder at the end confirms.
    EXPECT_EQ(ViewPictureWriter::Write(made.view, path.c_str(), B_PICTURE_PNG), B_BAD_VALUE);
    EXPECT_EQ(ViewPictureWriter::Write(nullptr, path.c_str(), B_PICTURE_PNG), B_BAD_VALUE);
    DisplayFrame frame;
    EXPECT_EQ(ViewPictureWriter::Draw(made.view, &frame), B_BAD_VALUE);
    EXPECT_EQ(ViewPictureWriter::Draw(nullptr, &frame), B_BAD_VALUE);
    EXPECT_TRUE(FilesIn(dir.Path("")).empty());
    made.window->Quit();
}

TEST_F(ViewPictureWriterTest, AViewInNoWindowDrawsThePixelsItWouldDrawInAWindow)
{
    BWindow* window = new BWindow(BRect(100, 100, 299, 259), "shapes", B_TITLED_WINDOW, 0);
    window->AddChild(new RecordingView(BRect(0, 0, 199, 19), "bar", B_FOLLOW_NONE, 0, kGreen));
    ShapesView* shown = new ShapesView(BRect(0, 20, 159, 139));
    window->AddChild(shown);
    window->Show();

    // The windowless view stands elsewhere in its own coordinates, and is scrolled as the
    // window's view is: the picture follows its bounds, wherever its frame lies.
    const struct {
        BPoint leftTop;
        BPoint scroll;
    } cases[] = {
        {BPoint(0, 0), BPoint(0, 0)},
        {BPoint(0, 20), BPoint(0, 0)},
        {BPoint(-13, 41), BPoint(-6, 9)},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.leftTop.x << ", " << c.leftTop.y
                                        << " scrolled " << c.scroll.x << ", " << c.scroll.y);
        ASSERT_TRUE(window->Lock());
        // The window is already running, so its view is scrolled under the lock. Idle then waits
        // for the redraw before the frame is read.
        shown->ScrollTo(c.scroll);
        window->Unlock();
        Idle();
        DisplayFrame inWindow;
        ASSERT_TRUE(fDriver.ReadFrame(window, &inWindow));

        // The frame moves while the size stays 160 by 120. A picture placed by its frame instead
        // of its bounds would come out shifted in the second and third cases.
        ShapesView loose(BRect(0, 0, 159, 119).OffsetByCopy(c.leftTop.x, c.leftTop.y));
        loose.ScrollTo(c.scroll);
        std::string path = dir.Path("shapes.png");
        ASSERT_EQ(ViewPictureWriter::Write(&loose, path.c_str(), B_PICTURE_PNG), B_OK);
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(png), 160);
        ASSERT_EQ(cairo_image_surface_get_height(png), 120);
        EXPECT_EQ(DifferingPixels(
                      160, 120, [&](int x, int y) { return PixelOf(png, x, y); },
                      [&](int x, int y) { return inWindow.PixelAt(x, y + 20); }),
                  0)
            << "pixels of the file that differ from the window's";

        // The same view is drawn a second time, now straight into memory. It must match the file
        // pixel for pixel, which also shows that the first drawing left no state behind that
        // changes the next.
        DisplayFrame inMemory;
        ASSERT_EQ(ViewPictureWriter::Draw(&loose, &inMemory), B_OK);
        ASSERT_EQ(inMemory.width, 160);
        ASSERT_EQ(inMemory.height, 120);
        EXPECT_EQ(DifferingPixels(
                      160, 120, [&](int x, int y) { return inMemory.PixelAt(x, y); },
                      [&](int x, int y) { return PixelOf(png, x, y); }),
                  0)
            << "pixels drawn in memory that differ from the file's";
        // Destroyed after both comparisons, because the lambdas read pixels from it.
        cairo_surface_destroy(png);

        // The picture is of the shapes, not of an empty view that matches an empty window.
        const struct {
            BPoint where;
            rgb_color color;
        } markers[] = {
            {ShapesView::kBlackSquare, kBlack},  {ShapesView::kLowSquare, kGreen},
            {ShapesView::kStarCentre, kRed},     {ShapesView::kEllipseCentre, kBlue},
            {ShapesView::kOutlinePixel, kBlack}, {ShapesView::kInsideOutline, kBackground},
            {ShapesView::kChild, kBlue},         {ShapesView::kBesideChild, kBackground},
        };
        for (const auto& m : markers) {
            // Scrolling moves the contents the opposite way: with the view scrolled to (-6, 9),
            // the marker at (10, 10) appears at pixel (16, 1).
            BPoint at = m.where - c.scroll;
            EXPECT_EQ(inMemory.PixelAt(static_cast<int32>(at.x), static_cast<int32>(at.y)), m.color)
                << m.where.x << ", " << m.where.y;
        }
    }
    window->Quit();
}

TEST(ViewPictureWriterWindowlessTest, SvgAndPdfAreDocumentsOfTheViewsBounds)
{
    ScratchDir dir;
    // From 30 to 229 is 200 units wide and from 30 to 119 is 90 high, both ends counted. The page
    // must have that size and start at 0, wherever the frame lies.
    ShapesView view(BRect(30, 30, 229, 119));
    ASSERT_EQ(ViewPictureWriter::Write(&view, dir.Path("shapes.svg").c_str(), B_PICTURE_SVG), B_OK);
    ASSERT_EQ(ViewPictureWriter::Write(&view, dir.Path("shapes.pdf").c_str(), B_PICTURE_PDF), B_OK);
    std::string svg = dir.Get("shapes.svg");
    ExpectSvgPage(svg, 200, 90);
    // The star is there as a red fill.
    EXPECT_TRUE(std::regex_search(svg, std::regex("rgb\\(100%, ?0%, ?0%\\)")));
    ExpectPdfPage(dir.Get("shapes.pdf"), 200, 90);
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 2u);
}

TEST(ViewPictureWriterWindowlessTest, BoundsThatMakeNoPictureLeaveNothingBehind)
{
    ScratchDir dir;
    // The default rectangle is empty and counts as a bad value. A right edge of 32766 makes 32767
    // pixels, the widest accepted here; one more is refused for its size. The huge and the
    // infinite side must get that same answer.
    const struct {
        BRect frame;
        status_t status;
    } cases[] = {
        {BRect(), B_BAD_VALUE},
        {BRect(0, 0, 32766, 0), B_OK},
        {BRect(0, 0, 32767, 0), B_NO_MEMORY},
        {BRect(0, 0, 0, 1e9f), B_NO_MEMORY},
        {BRect(0, 0, INFINITY, 0), B_NO_MEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.right << " by " << c.frame.bottom);
        BView view(c.frame, "wide", B_FOLLOW_NONE, B_WILL_DRAW);
        std::string path = dir.Path("wide.png");
        EXPECT_EQ(ViewPictureWriter::Write(&view, path.c_str(), B_PICTURE_PNG), c.status);
        EXPECT_EQ(FilesIn(dir.Path("")).size(), c.status == B_OK ? 1u : 0u);
        // Clears the folder for the next case. Removing a file that was never made is no error.
        std::filesystem::remove(path);
        DisplayFrame frame;
        EXPECT_EQ(ViewPictureWriter::Draw(&view, &frame), c.status);
        if (c.status == B_OK) {
            // Sides from 0 to 32766 make 32767 columns, the last at index 32766. The view sets no
            // colours and draws nothing, so the white there is the ground a view starts with.
            EXPECT_EQ(frame.width, 32767);
            EXPECT_EQ(frame.PixelAt(32766, 0), kWhite);
        }
    }
    BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0);
    EXPECT_EQ(ViewPictureWriter::Draw(&view, nullptr), B_BAD_VALUE);
}

// Run as a process of its own (as ctest runs every test), this is a program that only makes
// pictures: it must never choose a display, start SDL or need an application.
TEST(ViewPictureWriterWindowlessTest, APictureProgramNeverChoosesADisplay)
{
    // The choice of display belongs to the whole process. Once another test has made it, the
    // checks at the end could no longer hold, so the test is skipped.
    if (Display::IsChosen())
        GTEST_SKIP() << "an earlier test of this process chose a display";
    ASSERT_EQ(be_app, nullptr);
    ScratchDir dir;
    {
        // Made on the heap and deleted inside this block, so that the checks after it cover the
        // view's destruction as well. It starts at 100 by 80 and gets the usual 160 by 120 from
        // ResizeTo below.
        ShapesView* view = new ShapesView(BRect(0, 0, 99, 79));
        // What a program does to set up a view, none of which may look for a window or lock a
        // looper that is not there.
        view->SetHighColor(kBlue);
        view->SetLowColor(kRed);
        view->SetViewColor(kWhite);
        view->SetPenSize(2);
        view->SetFont(be_plain_font);
        view->SetFontSize(18);
        view->ResizeTo(159, 119);
        view->MoveTo(10, 10);
        view->ScrollBy(1, 1);
        // Back to the origin, so that the markers need no offset when the pixels are read.
        view->ScrollTo(0, 0);
        view->Invalidate();
        view->Flush();
        view->MakeFocus();
        EXPECT_FALSE(view->IsFocus());
        EXPECT_FALSE(view->LockLooper());
        BPoint where(-1, -1);
        // Starts at a value that is not zero, so the check below proves that GetMouse really wrote
        // "no buttons".
        uint32 buttons = 7;
        view->GetMouse(&where, &buttons);
        EXPECT_EQ(buttons, 0u);
        // Drawing outside a picture paints nowhere and still moves the pen.
        view->StrokeLine(BPoint(0, 0), BPoint(5, 7));
        EXPECT_EQ(view->PenLocation(), BPoint(5, 7));

        // The first drawing, so the high colour is still the one set above.
        DisplayFrame frame;
        ASSERT_EQ(ViewPictureWriter::Draw(view, &frame), B_OK);
        // The first square takes the high colour found on entry, here blue in place of the usual
        // black. The red of the second square is likewise the low colour that replaced the
        // constructor's green.
        EXPECT_EQ(frame.PixelAt(ShapesView::kBlackSquare.x, ShapesView::kBlackSquare.y), kBlue);
        EXPECT_EQ(frame.PixelAt(ShapesView::kLowSquare.x, ShapesView::kLowSquare.y), kRed);
        for (const char* name : {"a.png", "a.svg", "a.pdf"}) {
            std::string path = dir.Path(name);
            EXPECT_EQ(ViewPictureWriter::Write(view, path.c_str(),
                                               ViewPictureWriter::FormatForPath(path.c_str())),
                      B_OK)
                << name;
        }
        delete view;
    }
    EXPECT_EQ(FilesIn(dir.Path("")).size(), 3u);
    EXPECT_FALSE(Display::IsChosen());
    // With 0 as its argument SDL reports all the subsystems that have been started, so zero means
    // none.
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_EQ(be_app, nullptr);
}

namespace {

// White, then a half-transparent black square laid over it in the view's drawing mode; a
// child in the other mode paints the same square beside it.
class AlphaView : public BView {
public:
    AlphaView(BRect frame, drawing_mode mode) : BView(frame, "alpha", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetDrawingMode(mode);
    }

    void Draw(BRect) override
    {
        // Opaque white first, so that the ground under the square is known in both modes.
        SetHighColor(255, 255, 255);
        FillRect(Bounds());
        // Alpha 128 of 255 lets a little under half of the white through when it is laid over: 255
        // * (1 - 128 / 255) = 127. In copy mode the square replaces the ground and comes out
        // black.
        SetHighColor(0, 0, 0, 128);
        FillRect(BRect(0, 0, 9, 9));
    }
};

} // namespace

TEST(ViewPictureWriterWindowlessTest, AlphaModeLaysTheColourOverTheGroundByItsAlpha)
{
    EXPECT_EQ(BView(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0).DrawingMode(), B_OP_COPY);
    for (drawing_mode mode : {B_OP_COPY, B_OP_ALPHA}) {
        SCOPED_TRACE(mode == B_OP_ALPHA ? "alpha" : "copy");
        const drawing_mode other = mode == B_OP_ALPHA ? B_OP_COPY : B_OP_ALPHA;
        AlphaView view(BRect(0, 0, 19, 9), mode);
        // The child covers the right half and has the mode its parent lacks, so a mode handed down
        // from parent to child would show up as two equal halves.
        view.AddChild(new AlphaView(BRect(10, 0, 19, 9), other));
        DisplayFrame frame;
        ASSERT_EQ(ViewPictureWriter::Draw(&view, &frame), B_OK);
        // Column 4 lies in the parent's square and column 14 in the child's, so the sample follows
        // whichever of the two is in alpha mode.
        const rgb_color half = frame.PixelAt(mode == B_OP_ALPHA ? 4 : 14, 4);
        // One step either way is allowed for rounding in the blend; the three channels still have
        // to stay grey, with red equal to green.
        EXPECT_NEAR(half.red, 127, 1);
        EXPECT_EQ(half.red, half.green);
        EXPECT_EQ(frame.PixelAt(mode == B_OP_ALPHA ? 14 : 4, 4), kBlack);
    }
}
