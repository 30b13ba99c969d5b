// Drawing through views into a window's frame: shapes, patterns, text, clipping to the view,
// and drawing outside Draw.

#include "WindowTestSupport.h"

#include "kit/interface/Polygon.h"

#include <cairo/cairo.h>

#include <cstdio>
#include <string>

using namespace window_test;

namespace {

const rgb_color kPurple = make_color(181, 0, 181);
// Differs from the window's own grey (216, 216, 216), so a pixel tells whether it lies in the view
// or beside it.
const rgb_color kBackground = make_color(222, 222, 200);

// Draws one of everything, at fixed places.
class ShapesView : public BView {
public:
    explicit ShapesView(BRect frame) : BView(frame, "shapes", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    {
        SetViewColor(kBackground);
    }

    // Colours, pen size and pen position carry over from one call to the next, so the order of
    // these lines matters. Rectangles include both edges: 10 to 29 covers 20 pixels.
    void Draw(BRect) override
    {
        SetHighColor(kRed);
        FillRect(BRect(10, 10, 29, 29));
        SetHighColor(0, 0, 255);
        StrokeRect(BRect(40, 10, 59, 29));
        SetHighColor(kPurple);
        FillEllipse(BRect(70, 10, 109, 49));
        SetHighColor(kGreen);
        SetPenSize(3);
        StrokeEllipse(BPoint(140, 30), 20, 20);
        // Back to one pixel, or the outline and the lines further down would be drawn three wide
        // as well.
        SetPenSize(1);
        SetLowColor(kBlue);
        // The pattern selects the low colour, so this comes out blue although the high colour is
        // still green.
        FillRect(BRect(10, 60, 29, 79), B_SOLID_LOW);
        SetHighColor(kBlack);
        SetLowColor(kWhite);
        // High and low colour alternate like a chessboard: (40, 60) is black, while (41, 60) and
        // (40, 61) are white.
        FillRect(BRect(40, 60, 47, 67), B_MIXED_COLORS);
        const BPoint triangle[] = {BPoint(70, 60), BPoint(109, 60), BPoint(70, 99)};
        SetHighColor(kGreen);
        FillPolygon(triangle, 3);
        BPolygon outline(triangle, 3);
        // Both boxes have the same size, so mapping only moves the triangle 50 to the right; its
        // corners become (120, 60), (159, 60) and (120, 99).
        outline.MapTo(BRect(70, 60, 109, 99), BRect(120, 60, 159, 99));
        SetHighColor(kRed);
        StrokePolygon(&outline);
        SetHighColor(kBlack);
        MovePenTo(BPoint(10, 120));
        // Starts at the pen and leaves the pen at its end, so the next line goes on from (59,
        // 120).
        StrokeLine(BPoint(59, 120));
        StrokeLine(BPoint(59, 130));
        MovePenTo(BPoint(10, 160));
        // The pen's y of 160 is the base line; the string leaves the pen at its right end, which
        // is kept for the test to compare.
        DrawString("Wg");
        fPenAfterText = PenLocation();
        // Clipped to the view: nothing of this lands outside it.
        SetHighColor(kRed);
        FillRect(BRect(-50, 170, 500, 179));
        FillRect(BRect(1e6, 1e6, 2e6, 2e6));
    }

    BPoint fPenAfterText;
};

} // namespace

class ViewDrawingTest : public WindowTest {};

TEST_F(ViewDrawingTest, ShapesPatternsAndTextReachTheFrame)
{
    auto* window = new BWindow(BRect(100, 100, 319, 309), "shapes", B_TITLED_WINDOW, 0);
    // The view leaves a border of 10 pixels on each side of the 220 by 210 window, where drawing
    // that escaped the clipping would show.
    auto* view = new ShapesView(BRect(10, 10, 209, 199));
    window->AddChild(view);
    window->Show();
    Idle();
    std::string png = std::string(VORDANE_BINARY_DIR) + "/view-drawing-shapes.png";
    EXPECT_EQ(fDriver.SaveWindow(window, png.c_str()), B_OK);

    // Window coordinates are the view's plus (10, 10).
    struct PixelCase {
        const char* what;
        BPoint where;
        rgb_color expected;
    };
    // The triangle's long side runs where x + y is 169 in view coordinates. Window point (85, 80)
    // is (75, 70) in the view, sum 145, so inside; (115, 105) is (105, 95), sum 200, so beyond it.
    const PixelCase cases[] = {
        {"filled rectangle, corner", BPoint(20, 20), kRed},
        {"filled rectangle, far corner", BPoint(39, 39), kRed},
        {"just beyond it", BPoint(40, 40), kBackground},
        {"stroked rectangle's edge", BPoint(50, 20), kBlue},
        {"stroked rectangle's inside", BPoint(60, 30), kBackground},
        {"filled ellipse, centre", BPoint(100, 40), kPurple},
        {"filled ellipse, corner of its box", BPoint(81, 21), kBackground},
        {"stroked circle, left edge", BPoint(131, 40), kGreen},
        {"stroked circle, centre", BPoint(150, 40), kBackground},
        {"low-colour rectangle", BPoint(30, 80), kBlue},
        {"mixed pattern, even pixel", BPoint(50, 70), kBlack},
        {"mixed pattern, odd pixel", BPoint(51, 70), kWhite},
        {"mixed pattern, next row", BPoint(50, 71), kWhite},
        {"triangle's inside", BPoint(85, 80), kGreen},
        {"beyond its hypotenuse", BPoint(115, 105), kBackground},
        {"mapped outline's top edge", BPoint(150, 70), kRed},
        {"mapped outline's inside", BPoint(140, 80), kBackground},
        {"line from the pen", BPoint(40, 130), kBlack},
        {"line's end pixel", BPoint(69, 130), kBlack},
        {"second line from the pen", BPoint(69, 140), kBlack},
        {"window outside the view", BPoint(5, 5), make_color(216, 216, 216)},
        {"clipped fill inside the view", BPoint(15, 185), kRed},
        {"clipped fill beyond the view", BPoint(5, 185), make_color(216, 216, 216)},
        {"clipped fill beyond its right edge", BPoint(215, 185), make_color(216, 216, 216)},
    };
    for (const PixelCase& c : cases) {
        rgb_color pixel = fDriver.Pixel(window, c.where);
        EXPECT_EQ(pixel, c.expected) << c.what << ": " << ColorText(pixel);
    }

    // Text: dark pixels above the base line, none far below it; the pen moves to its end.
    int dark = 0;
    int belowDescent = 0;
    // The base line is at window row 170. Rows 171 to 176 are left out of both counts because the
    // "g" reaches below the base line. All three channels must be dark, so the red band from row
    // 180 on is not taken for text.
    for (int y = 150; y <= 185; y++) {
        for (int x = 20; x < 60; x++) {
            rgb_color p = fDriver.Pixel(window, BPoint(x, y));
            if (p.red < 100 && p.green < 100 && p.blue < 100) {
                if (y <= 170)
                    dark++;
                else if (y > 176)
                    belowDescent++;
            }
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(belowDescent, 0);
    // Draw sets the pen position in the window's thread, so it is read under the lock. Quit needs
    // that lock too and ends the window, which is why no Unlock follows.
    ASSERT_TRUE(window->Lock());
    BFont font;
    view->GetFont(&font);
    EXPECT_FLOAT_EQ(view->fPenAfterText.x, 10 + font.StringWidth("Wg"));
    EXPECT_FLOAT_EQ(view->fPenAfterText.y, 160);
    window->Quit();
}

TEST_F(ViewDrawingTest, SavedPngHoldsTheWindowsPixels)
{
    auto* window = new BWindow(BRect(30, 40, 129, 89), "png", B_TITLED_WINDOW, 0);
    // Covers only the left half of the 100 by 50 window, so the picture has to show both red and
    // the window's grey.
    auto* view = new RecordingView(BRect(0, 0, 49, 49), "red", B_FOLLOW_NONE, 0, kRed);
    window->AddChild(view);
    window->Show();
    Idle();
    std::string windowPng = std::string(VORDANE_BINARY_DIR) + "/view-drawing-window.png";
    std::string screenPng = std::string(VORDANE_BINARY_DIR) + "/view-drawing-screen.png";
    // Files left by an earlier run would otherwise let the checks below pass without anything
    // being saved.
    std::remove(windowPng.c_str());
    std::remove(screenPng.c_str());
    ASSERT_EQ(fDriver.SaveWindow(window, windowPng.c_str()), B_OK);
    ASSERT_EQ(fDriver.SaveScreen(screenPng.c_str(), kBlue), B_OK);

    // Reads one 32-bit pixel with alpha in the top byte. Rows are stepped by the stride, not by
    // width times 4, since cairo may pad them; the flush must come before direct access to the
    // data.
    auto pixelOf = [](cairo_surface_t* surface, int x, int y) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
    };
    cairo_surface_t* saved = cairo_image_surface_create_from_png(windowPng.c_str());
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be checked before the pixels are read.
    ASSERT_EQ(cairo_surface_status(saved), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(saved), 100);
    EXPECT_EQ(cairo_image_surface_get_height(saved), 50);
    EXPECT_EQ(pixelOf(saved, 10, 10), kRed);
    EXPECT_EQ(pixelOf(saved, 70, 10), make_color(216, 216, 216));
    cairo_surface_destroy(saved);

    cairo_surface_t* screen = cairo_image_surface_create_from_png(screenPng.c_str());
    ASSERT_EQ(cairo_surface_status(screen), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(screen), 1024);
    EXPECT_EQ(cairo_image_surface_get_height(screen), 768);
    // The window's corner is at (30, 40) on the screen, so this is window pixel (10, 10), and
    // (100, 50) is (70, 10). Screen pixel (10, 10) lies outside the window and shows the blue
    // passed to SaveScreen.
    EXPECT_EQ(pixelOf(screen, 40, 50), kRed);
    EXPECT_EQ(pixelOf(screen, 100, 50), make_color(216, 216, 216));
    EXPECT_EQ(pixelOf(screen, 10, 10), kBlue);
    cairo_surface_destroy(screen);
}

namespace {

// Paints a square where it is clicked, outside Draw, and counts its draws.
class ClickPaintView : public BView {
public:
    explicit ClickPaintView(BRect frame) : BView(frame, "paint", B_FOLLOW_NONE, B_WILL_DRAW) {}
    // Paints everything white, so a coloured square stays visible only as long as its place is not
    // drawn again.
    void Draw(BRect updateRect) override
    {
        fDraws++;
        fLastUpdate = updateRect;
        SetHighColor(kWhite);
        FillRect(Bounds());
    }
    void MouseDown(BPoint where) override
    {
        SetHighColor(kBlue);
        FillRect(BRect(where.x - 1, where.y - 1, where.x + 1, where.y + 1));
    }
    // Atomic because the window's thread counts while the test reads without the lock; fLastUpdate
    // is a plain value and is read under it.
    std::atomic<int32> fDraws{0};
    BRect fLastUpdate;
};

} // namespace

TEST_F(ViewDrawingTest, DrawingOutsideDrawIsPresentedAfterTheMessage)
{
    auto* window = new BWindow(BRect(0, 0, 99, 99), "outside draw", B_TITLED_WINDOW, 0);
    auto* view = new ClickPaintView(BRect(0, 0, 99, 99));
    window->AddChild(view);
    window->Show();
    Idle();
    // The count so far is the base for the comparisons, so the test does not depend on how many
    // draws showing the window took.
    int32 draws = view->fDraws.load();
    fDriver.Click(window, BPoint(30, 40));
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(30, 40)), kBlue);
    EXPECT_EQ(view->fDraws.load(), draws) << "no update was needed for that";

    // An invalidated part is drawn again, and Draw is told which part.
    ASSERT_TRUE(window->Lock());
    // The rectangle includes the blue square around (30, 40), so drawing it again turns that pixel
    // white. (80, 80) lies outside and must not be in the update.
    view->Invalidate(BRect(20, 30, 39, 49));
    window->Unlock();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(30, 40)), kWhite);
    EXPECT_EQ(view->fDraws.load(), draws + 1);
    ASSERT_TRUE(window->Lock());
    EXPECT_TRUE(view->fLastUpdate.Contains(BRect(20, 30, 39, 49)));
    EXPECT_FALSE(view->fLastUpdate.Contains(BPoint(80, 80)));
    window->Unlock();
}

TEST_F(ViewDrawingTest, ForeignThreadDrawingUnderTheLockReachesTheFrame)
{
    auto* window = new BWindow(BRect(0, 0, 99, 99), "foreign", B_TITLED_WINDOW, 0);
    auto* view = new ClickPaintView(BRect(0, 0, 99, 99));
    window->AddChild(view);
    window->Show();
    Idle();
    // The way one window writes into another's views: lock it, draw, unlock.
    ASSERT_TRUE(view->LockLooper());
    view->SetHighColor(kGreen);
    view->FillRect(BRect(60, 60, 69, 69));
    view->UnlockLooper();
    // The lock is released before waiting, so the window's thread can run. A later Draw would
    // cover the square in white, so green also shows that none followed.
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(65, 65)), kGreen);
}

TEST_F(ViewDrawingTest, FontsFollowTheMask)
{
    auto* window = new BWindow(BRect(0, 0, 99, 99), "fonts", B_TITLED_WINDOW, 0);
    auto* view = new BView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, B_WILL_DRAW);
    window->AddChild(view);
    BFont font;
    view->GetFont(&font);
    EXPECT_EQ(font, *be_plain_font);

    BFont other(be_plain_font);
    other.SetSize(30);
    other.SetFace(B_CONDENSED_FACE);
    other.SetSpacing(B_STRING_SPACING);
    // The mask lets only the face through: the size stays that of the plain font, although the
    // other font has 30.
    view->SetFont(&other, B_FONT_FACE);
    view->GetFont(&font);
    EXPECT_EQ(font.Face(), B_CONDENSED_FACE);
    EXPECT_FLOAT_EQ(font.Size(), be_plain_font->Size());
    EXPECT_EQ(font.Spacing(), be_plain_font->Spacing());
    view->SetFont(&other, B_FONT_SPACING);
    view->GetFont(&font);
    EXPECT_EQ(font.Spacing(), B_STRING_SPACING);
    EXPECT_FLOAT_EQ(font.Size(), be_plain_font->Size());
    view->SetFontSize(20);
    view->GetFont(&font);
    EXPECT_FLOAT_EQ(font.Size(), 20);
    // Without a mask the whole font is taken over, so the size goes from 20 to 30 and the two
    // fonts compare equal.
    view->SetFont(&other);
    view->GetFont(&font);
    EXPECT_EQ(font, other);
    EXPECT_FLOAT_EQ(view->StringWidth("abc"), other.StringWidth("abc"));
    font_height height;
    view->GetFontHeight(&height);
    EXPECT_GT(height.ascent, 10);
    window->Quit();
}
