// Where the domain's image windows open, as a user meets them: one after another they cascade,
// each a step from the newest that is still open, and stay on the screen; and every window on
// the desktop carries Vordane's icon.

#include "../support/ImageWindows.h"

#include "common/PlaneMenus.h"
#include "common/WindowCascade.h"
#include "kit/display/Display.h"
#include "kit/interface/WindowPort.h"

#include <string>
#include <vector>

using image_test::MapDomain;

namespace {

struct Map {
    const char* label;
    const char* title;
};

const Map kMaps[] = {
    {"z --> z^2", "1: W = Z^2"},         {"z --> z^3", "1: W = Z^3"},
    {"z --> sqrt(z)", "1: W = sqrt(Z)"}, {"z --> cbrt(z)", "1: W = cbrt(Z)"},
    {"z --> exp(z)", "1: W = exp(Z)"},   {"z --> sin(z)", "1: W = sin(Z)"},
    {"z --> cos(z)", "1: W = cos(Z)"},
};

BRect ShownFrame(BWindow* window)
{
    return Display::Current().WindowFrame(WindowPort::DisplayIdOf(window));
}

BRect Stepped(BRect frame)
{
    return frame.OffsetByCopy(WindowCascade::kStep, WindowCascade::kStep);
}

BWindow* Map(VordaneSession& s, int index)
{
    BWindow* window = MapDomain(s, kMaps[index].label, kMaps[index].title);
    EXPECT_NE(window, nullptr) << kMaps[index].title;
    s.Idle();
    return window;
}

} // namespace

TEST(WindowPlaces, DomainImagesCascadeFromTheNewestStillOpen)
{
    VordaneSession::Run([](VordaneSession& s) {
        const BRect domain = s.Frame(s.domainWindow);
        BRect beside = domain.OffsetByCopy(domain.Width() + 40, 0);

        // The first beside the domain window, the next ones each a step on.
        std::vector<BWindow*> images;
        for (int i = 0; i < 3; i++) {
            images.push_back(Map(s, i));
            ASSERT_NE(images.back(), nullptr);
        }
        EXPECT_EQ(ShownFrame(images[0]), beside);
        EXPECT_EQ(ShownFrame(images[1]), Stepped(beside));
        EXPECT_EQ(ShownFrame(images[2]), Stepped(Stepped(beside)));

        // Closed, the newest leaves its place to the next one.
        const BRect third = ShownFrame(images[2]);
        s.driver.Close(images[2]);
        ASSERT_TRUE(
            s.driver.WaitFor([&] { return s.driver.FindWindow(kMaps[2].title, 0) == nullptr; }));
        s.Idle();
        BWindow* fourth = Map(s, 3);
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(ShownFrame(fourth), third);

        // With the two newest closed, the next goes a step from the one before them, wherever
        // the user has put it.
        s.driver.Close(fourth);
        s.driver.Close(images[1]);
        ASSERT_TRUE(s.driver.WaitFor([&] {
            return s.driver.FindWindow(kMaps[3].title, 0) == nullptr &&
                   s.driver.FindWindow(kMaps[1].title, 0) == nullptr;
        }));
        s.driver.MoveTo(images[0], BPoint(300, 200));
        s.Idle();
        BWindow* fifth = Map(s, 4);
        ASSERT_NE(fifth, nullptr);
        EXPECT_EQ(ShownFrame(fifth).LeftTop(), BPoint(330, 230));

        // All gone, the cascade starts again beside the domain window.
        s.driver.Close(fifth);
        s.driver.Close(images[0]);
        ASSERT_TRUE(s.driver.WaitFor([&] {
            return s.driver.FindWindow(kMaps[4].title, 0) == nullptr &&
                   s.driver.FindWindow(kMaps[0].title, 0) == nullptr;
        }));
        s.Idle();
        BWindow* again = Map(s, 5);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ShownFrame(again), beside);
    });
}

TEST(WindowPlaces, TheCascadeStaysOnTheScreen)
{
    // On a screen 1200 wide the fifth step would reach past the right edge.
    VordaneSession::Run(
        [](VordaneSession& s) {
            const BRect screen = Display::Current().ScreenFrame();
            BRect previous;
            bool restarted = false;
            for (int i = 0; i < 7; i++) {
                BWindow* image = Map(s, i);
                ASSERT_NE(image, nullptr);
                const BRect frame = ShownFrame(image);
                BRect bar(frame.left, frame.top, frame.right, frame.top + kMenuBarHeight - 1);
                EXPECT_TRUE(screen.Contains(bar)) << kMaps[i].title;
                if (i > 0 && frame != Stepped(previous)) {
                    // It starts again at the screen's top left.
                    EXPECT_GT(Stepped(previous).right, screen.right) << kMaps[i].title;
                    EXPECT_LT(frame.left, 20);
                    EXPECT_LT(frame.top, 40);
                    restarted = true;
                }
                previous = frame;
            }
            EXPECT_TRUE(restarted);
        },
        1200, 1024);
}

TEST(WindowPlaces, EveryWindowCarriesVordanesIcon)
{
    VordaneSession::Run([](VordaneSession& s) {
        BWindow* image = Map(s, 0);
        ASSERT_NE(image, nullptr);
        Display& display = Display::Current();
        DisplayFrame icon;
        ASSERT_TRUE(display.WindowIcon(WindowPort::DisplayIdOf(s.domainWindow), &icon));
        ASSERT_EQ(icon.width, 128);
        ASSERT_EQ(icon.height, 128);
        // The design of data/vordane.svg: the card's corner left clear, its face, the domain
        // square, the sector and the two corner dots.
        struct Sample {
            int32 x, y;
            rgb_color colour;
        };
        const Sample samples[] = {
            {1, 1, {0, 0, 0, 0}},         {20, 100, {0xfa, 0xfa, 0xf5, 255}},
            {84, 48, {249, 83, 46, 255}}, {100, 58, {224, 224, 37, 255}},
            {108, 64, {0, 0, 255, 255}},  {95, 33, {0, 0xb0, 0, 255}},
        };
        for (const Sample& sample : samples) {
            const rgb_color pixel = icon.PixelAt(sample.x, sample.y);
            EXPECT_EQ(pixel.alpha, sample.colour.alpha) << sample.x << ", " << sample.y;
            if (sample.colour.alpha != 0) {
                EXPECT_EQ(pixel.red, sample.colour.red) << sample.x << ", " << sample.y;
                EXPECT_EQ(pixel.green, sample.colour.green) << sample.x << ", " << sample.y;
                EXPECT_EQ(pixel.blue, sample.colour.blue) << sample.x << ", " << sample.y;
            }
        }
        // Every window on the desktop has it: the domain, constants, log and image windows,
        // and the Open panel made later.
        s.Keys({'o'}, B_COMMAND_KEY);
        ASSERT_NE(s.driver.FindWindow("Open"), nullptr);
        s.Idle();
        const std::vector<int32> shown = display.VisibleWindows();
        EXPECT_GE(shown.size(), 5u);
        for (int32 window : shown) {
            DisplayFrame carried;
            ASSERT_TRUE(display.WindowIcon(window, &carried)) << display.WindowTitle(window);
            EXPECT_EQ(carried.pixels, icon.pixels) << display.WindowTitle(window);
        }
        EXPECT_TRUE(s.widgets.ClickButton(s.driver.FindWindow("Open"), "Cancel"));
        s.Idle();
    });
}
