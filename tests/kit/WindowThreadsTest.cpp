// Many windows drawing shapes and text at once, each in its own thread, while input, resizes
// and invalidations arrive from other threads. Run under ThreadSanitizer too.

#include "WindowTestSupport.h"

#include "kit/app/OS.h"
#include "kit/interface/Polygon.h"

#include <thread>

using namespace window_test;

namespace {

// Eight windows, each with one view that repaints the same figures and text, are driven from four
// threads at once: three post invalidations while the test's own thread clicks, types and resizes.
// Drawing happens in the windows' threads, so the draw counter that the test reads is atomic.
// Pixels are read after the posters have joined and each window has its final size.
constexpr int kWindows = 8;
constexpr int kRounds = 25;

class BusyView : public BView {
public:
    BusyView(BRect frame, rgb_color colour)
        : BView(frame, "busy", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS), fColour(colour)
    {
    }

    // Starting from white also wipes the marks MouseDown left. Both methods leave the high colour
    // changed, so each sets its own before drawing.
    void Draw(BRect) override
    {
        BRect bounds = Bounds();
        SetHighColor(kWhite);
        FillRect(bounds);
        SetHighColor(fColour);
        FillRect(BRect(0, 0, 19, 19));
        FillEllipse(BRect(30, 0, 69, 39));
        StrokeEllipse(BRect(80, 0, 119, 39));
        const BPoint star[] = {BPoint(130, 40), BPoint(150, 0), BPoint(170, 40), BPoint(125, 12),
                               BPoint(175, 12)};
        FillPolygon(star, 5);
        StrokePolygon(star, 5);
        StrokeLine(BPoint(0, 50), BPoint(bounds.right, 50));
        SetHighColor(kBlack);
        BFont font(be_plain_font);
        // The size runs from 11 to 15 and round again: the sixth draw, with fDraws at 5, is back
        // at 11.
        font.SetSize(11 + fDraws % 5);
        SetFont(&font, B_FONT_SIZE);
        DrawString("Vordane 0123456789 \xce\xb1\xce\xb2", BPoint(4, 70));
        DrawString(" and more", BPoint(4, 90));
        fDraws++;
    }

    void MouseDown(BPoint where) override
    {
        SetHighColor(fColour);
        FillRect(BRect(where.x - 3, where.y - 3, where.x + 3, where.y + 3));
        DrawString("x", where);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == 7000) {
            Invalidate();
            return;
        }
        BView::MessageReceived(message);
    }

    rgb_color fColour;
    std::atomic<int32> fDraws{0};
};

} // namespace

class WindowThreadsTest : public WindowTest {};

TEST_F(WindowThreadsTest, ManyWindowsDrawShapesAndTextAtOnce)
{
    std::vector<BWindow*> windows;
    std::vector<BusyView*> views;
    for (int i = 0; i < kWindows; i++) {
        // Windows are 200 pixels wide but 110 apart, so neighbours in a row overlap: window 0
        // spans x 20 to 219 and window 1 starts at 130.
        BRect frame(20 + 110 * (i % 4), 20 + 160 * (i / 4), 219 + 110 * (i % 4),
                    139 + 160 * (i / 4));
        std::string title = "busy " + std::to_string(i);
        auto* window = new BWindow(frame, title.c_str(), B_TITLED_WINDOW, 0);
        auto* view =
            new BusyView(window->Bounds(), make_color(40 * i % 256, 255 - 30 * i, 90 + 20 * i));
        window->AddChild(view);
        windows.push_back(window);
        views.push_back(view);
    }
    for (BWindow* window : windows)
        window->Show();

    // Invalidations posted from threads of their own, while this thread clicks, types and
    // resizes.
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; t++) {
        // t is captured by value because the loop goes on changing it; the vectors are shared by
        // reference and stay unchanged while the posters run.
        posters.emplace_back([&, t] {
            for (int round = 0; round < kRounds; round++) {
                // Each window gets one poster: t = 0 serves 0, 3 and 6, t = 2 serves 2 and 5.
                for (int i = t; i < kWindows; i += 3)
                    windows[i]->PostMessage(7000, views[i]);
                snooze(1000);
            }
        });
    }
    for (int round = 0; round < kRounds; round++) {
        BWindow* window = windows[round % kWindows];
        fDriver.Click(window, BPoint(10 + round, 100));
        fDriver.Type("a");
        fDriver.Resize(window, 199 + (round % 3) * 10, 119 + (round % 2) * 10);
    }
    for (std::thread& poster : posters)
        poster.join();
    // The rounds leave different sizes behind. At 199 by 119 the point (200, 120) checked below
    // would lie outside the view.
    for (int i = 0; i < kWindows; i++)
        fDriver.Resize(windows[i], 209, 129);
    Idle();

    for (int i = 0; i < kWindows; i++) {
        SCOPED_TRACE(i);
        EXPECT_GT(views[i]->fDraws.load(), 1);
        EXPECT_EQ(fDriver.Pixel(windows[i], BPoint(10, 10)), views[i]->fColour);
        EXPECT_EQ(fDriver.Pixel(windows[i], BPoint(50, 20)), views[i]->fColour);
        EXPECT_EQ(fDriver.Pixel(windows[i], BPoint(200, 120)), kWhite);
        int dark = 0;
        for (int y = 58; y <= 72; y++) {
            for (int x = 4; x < 120; x++) {
                rgb_color p = fDriver.Pixel(windows[i], BPoint(x, y));
                // The views' colours have a blue of 90 or more, so their figures don't count as
                // dark.
                dark += p.red < 80 && p.green < 80 && p.blue < 80;
            }
        }
        EXPECT_GT(dark, 30) << "text was drawn";
    }
}
