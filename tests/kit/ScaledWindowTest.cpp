// Windows on a display that draws at scale 2: everything the program sees stays in units
// (frames, bounds, the screen, mouse positions), while the display's windows and the frames
// they present are twice as large.

#include "WindowTestSupport.h"

#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"
#include "kit/interface/WindowPort.h"

using namespace window_test;

namespace {

// A 2048 x 1536 screen of pixels: 1024 x 768 units at 2.
class ScaledWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HeadlessDriver::UseHeadless(2048, 1536));
        ASSERT_TRUE(HeadlessDriver::UseScale(2));
        fApp = new BApplication("application/x-vnd.vordane-kit-test");
    }
    void TearDown() override { delete fApp; }
    void Idle() { ASSERT_TRUE(fDriver.WaitUntilIdle()); }

    static HeadlessDisplay& Headless() { return static_cast<HeadlessDisplay&>(Display::Current()); }
    static BRect OnDisplay(BWindow* window)
    {
        return Display::Current().WindowFrame(WindowPort::DisplayIdOf(window));
    }

    BApplication* fApp = nullptr;
    HeadlessDriver fDriver;
};

} // namespace

TEST_F(ScaledWindowTest, FramesStayInUnitsWhileTheSurfaceIsTwiceAsLarge)
{
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
    const BRect frame(100, 80, 339, 259);
    BWindow* window = new BWindow(frame, "scaled", B_TITLED_WINDOW, 0);
    auto* white =
        new RecordingView(window->Bounds(), "white", B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS, kWhite);
    auto* red = new RecordingView(BRect(60, 40, 99, 59), "red", B_FOLLOW_NONE, 0, kRed);
    window->AddChild(white);
    white->AddChild(red);
    window->Show();
    Idle();

    EXPECT_EQ(window->Frame(), frame);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 239, 179));
    EXPECT_EQ(OnDisplay(window), BRect(200, 160, 679, 519));
    DisplayFrame shown;
    ASSERT_TRUE(fDriver.ReadFrame(window, &shown));
    EXPECT_EQ(shown.width, 480);
    EXPECT_EQ(shown.height, 360);

    // The red block of units 60 .. 99 by 40 .. 59 covers pixels 120 .. 199 by 80 .. 119.
    EXPECT_EQ(shown.PixelAt(120, 80), kRed);
    EXPECT_EQ(shown.PixelAt(199, 119), kRed);
    EXPECT_EQ(shown.PixelAt(119, 80), kWhite);
    EXPECT_EQ(shown.PixelAt(200, 119), kWhite);
    EXPECT_EQ(shown.PixelAt(120, 120), kWhite);
    // Where it stands at scale 1 is white now, and the driver reads units.
    EXPECT_EQ(shown.PixelAt(60, 40), kWhite);
    EXPECT_EQ(fDriver.Pixel(window, BPoint(60, 40)), kRed);
    EXPECT_EQ(fDriver.Pixel(window, BPoint(100, 40)), kWhite);

    // The user makes the window 302 pixels wider and 100 higher: 151 and 50 units.
    fDriver.Resize(window, 390, 229);
    Idle();
    EXPECT_EQ(OnDisplay(window), BRect(200, 160, 981, 619));
    EXPECT_EQ(window->Frame(), BRect(100, 80, 490, 309));
    std::vector<BPoint> resizes = white->Read(&RecordingView::fResizes);
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.back(), BPoint(390, 229));
    ASSERT_TRUE(fDriver.ReadFrame(window, &shown));
    EXPECT_EQ(shown.width, 782);
    EXPECT_EQ(shown.height, 460);
    // The program moves it: the display's window goes to twice the place.
    ASSERT_TRUE(window->Lock());
    window->MoveTo(300, 200);
    window->Unlock();
    Idle();
    EXPECT_EQ(OnDisplay(window).LeftTop(), BPoint(600, 400));
    // The desktop moves it to an odd pixel: the program hears of half a unit.
    Headless().InjectFrame(WindowPort::DisplayIdOf(window), BRect(601, 400, 1382, 859));
    Idle();
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(300.5f, 200));

    ASSERT_TRUE(window->Lock());
    window->Quit();
}

TEST_F(ScaledWindowTest, ClicksAtTwiceTheScreenPositionReachViewsAtTheirOwn)
{
    BWindow* window = new BWindow(BRect(100, 80, 339, 259), "clicks", B_TITLED_WINDOW, 0);
    auto* view = new RecordingView(BRect(20, 10, 219, 169), "target", B_FOLLOW_NONE, 0, kBlue);
    window->AddChild(view);
    window->Show();
    Idle();

    // Unit (130, 95) of the screen is the view's (10, 5); both its pixels across and down
    // land there.
    HeadlessDisplay& display = Headless();
    for (BPoint pixel : {BPoint(260, 190), BPoint(261, 191)}) {
        display.InjectMouse(DisplayEvent::kMouseDown, pixel, B_PRIMARY_MOUSE_BUTTON);
        display.InjectMouse(DisplayEvent::kMouseUp, pixel, 0);
    }
    // The driver acts in units, and so does GetMouse in a view.
    fDriver.Click(window, BPoint(150, 100));
    Idle();
    std::vector<BPoint> downs = view->Read(&RecordingView::fDowns);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0], BPoint(10, 5));
    EXPECT_EQ(downs[1], BPoint(10, 5));
    EXPECT_EQ(downs[2], BPoint(130, 90));
    EXPECT_EQ(view->Read(&RecordingView::fUps).back(), BPoint(130, 90));

    display.InjectMouse(DisplayEvent::kMouseMoved, BPoint(300, 220), 0);
    ASSERT_TRUE(window->Lock());
    BPoint where;
    uint32 buttons = 1;
    view->GetMouse(&where, &buttons, false);
    window->Unlock();
    EXPECT_EQ(where, BPoint(30, 20));
    EXPECT_EQ(buttons, 0u);

    ASSERT_TRUE(window->Lock());
    window->Quit();
}

TEST_F(ScaledWindowTest, TextIsTwiceAsTall)
{
    BWindow* window = new BWindow(BRect(50, 50, 249, 99), "text", B_TITLED_WINDOW, 0);
    auto* label = new BStringView(window->Bounds(), "label", "Hexagon");
    window->AddChild(label);
    window->Show();
    Idle();

    DisplayFrame shown;
    ASSERT_TRUE(fDriver.ReadFrame(window, &shown));
    int top = shown.height;
    int bottom = -1;
    for (int32 y = 0; y < shown.height; y++) {
        for (int32 x = 0; x < shown.width; x++) {
            if (shown.PixelAt(x, y).red < 128) {
                top = std::min<int>(top, y);
                bottom = std::max<int>(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, top);
    font_height height;
    be_plain_font->GetHeight(&height);
    // Capitals and descenders span most of the font's height in units, twice in pixels.
    const int ink = bottom - top + 1;
    EXPECT_GE(ink, 2 * 0.8f * (height.ascent + height.descent) - 2);
    EXPECT_LE(ink, 2 * (height.ascent + height.descent) + 2);

    ASSERT_TRUE(window->Lock());
    window->Quit();
}
