// The domain window's menus as a user chooses them: the shape item and the circle's handles,
// the "Translate Domain" items, the items that change nothing, "Open...", and the ways to end
// the program.

#include "../support/VordaneSession.h"

#include "kit/app/Application.h"
#include "kit/app/OS.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/MenuWindow.h"

#include <cstdio>
#include <dirent.h>

namespace {

void ExpectRect(BRect actual, BRect expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// The complex number a corner read-out shows.
struct Number {
    double re;
    double im;
};

Number Parse(const std::string& readout)
{
    float re = NAN;
    float im = NAN;
    char sign = '?';
    EXPECT_EQ(sscanf(readout.c_str(), "%f %c%f i", &re, &sign, &im), 3) << readout;
    return {re, sign == '-' ? -im : im};
}

int CountThreads()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// The number of threads once it has stopped changing. A thread that has been joined may still
// be listed for a moment while the kernel finishes it, longer on a loaded machine, so a count
// taken right after a run can hold a thread of that run.
int SettledThreadCount()
{
    int count = CountThreads();
    for (int quiet = 0, rounds = 0; quiet < 20 && rounds < 2000; rounds++) {
        snooze(5000);
        const int now = CountThreads();
        quiet = now == count ? quiet + 1 : 0;
        count = now;
    }
    return count;
}

const std::vector<std::string> kShapeItem = {"Misc", "Use Circle Shape"};

} // namespace

TEST(MathWindow, TheShapeItemTurnsTheRectangleIntoACircleAndBack)
{
    VordaneSession::Run([](VordaneSession& s) {
        // An 80 by 40 rectangle first.
        s.Drag(BPoint(365, 165), {{BPoint(365, 125)}});
        std::string bottom = s.BottomCorner();

        s.Choose(kShapeItem);
        VordaneSession::Model model = s.DomainModel();
        EXPECT_FALSE(model.isRectangle);
        ExpectRect(model.domainRect, BRect(285, 85, 345, 145));
        EXPECT_EQ(s.MenuLabel(251), "Use Rectangle Shape");
        EXPECT_EQ(s.BottomCorner(), bottom) << "a shape change leaves the read-outs";
        // Drawn as a circle: its middle is the domain's colour, the square's corner is not.
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(315, 115)), VordaneSession::kDomainColour), 1);
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(288, 88)), VordaneSession::kBackgroundColour),
                  1);

        s.Choose({"Misc", "Use Rectangle Shape"});
        model = s.DomainModel();
        EXPECT_TRUE(model.isRectangle);
        ExpectRect(model.domainRect, BRect(285, 85, 345, 145));
        EXPECT_EQ(s.MenuLabel(251), "Use Circle Shape");
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(288, 88)), VordaneSession::kDomainColour), 1);
    });
}

TEST(MathWindow, TheCirclesHandlesKeepItACircle)
{
    struct Case {
        const char* handle;
        BPoint press;
        BPoint release;
        BRect result;
    };
    // The start-up domain (285, 85, 365, 165) as a circle around (325, 125).
    const Case cases[] = {
        {"bottom point", BPoint(325, 163), BPoint(335, 169), BRect(285, 85, 373, 173)},
        {"right point", BPoint(363, 125), BPoint(367, 131), BRect(285, 85, 370, 170)},
        {"top point", BPoint(325, 87), BPoint(331, 91), BRect(290, 90, 365, 165)},
        {"left point", BPoint(287, 125), BPoint(277, 125), BRect(280, 85, 365, 170)},
        {"whole circle", BPoint(325, 125), BPoint(335, 135), BRect(295, 95, 375, 175)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        VordaneSession::Run([&](VordaneSession& s) {
            s.Choose(kShapeItem);
            s.Drag(c.press, {{c.release}});
            BRect domain = s.DomainModel().domainRect;
            ExpectRect(domain, c.result);
            EXPECT_FLOAT_EQ(domain.Width(), domain.Height());
            Number top = Parse(s.TopCorner());
            EXPECT_NEAR(top.re, (c.result.left - 225) / 25, 1e-4);
            EXPECT_NEAR(top.im, (225 - c.result.top) / 25, 1e-4);
        });
    }
}

TEST(MathWindow, TheLeftHandleGrowsLeftwardsAndShrinksDownwards)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Choose(kShapeItem);
        // (282, 127) lies inside the grown circle only, so it shows when the view has seen
        // the first move.
        s.Drag(BPoint(287, 125), {{BPoint(277, 125), BPoint(282, 127)}, {BPoint(277, 135)}});
        ExpectRect(s.DomainModel().domainRect, BRect(285, 85, 365, 165));
        EXPECT_EQ(s.BottomCorner(), "  5.6000 +  2.4000 i");
    });
}

TEST(MathWindow, TranslateItemsMoveTheDomainByHalfPiAndTwoPi)
{
    struct Case {
        const char* label;
        double re;
        double im;
    };
    const Case cases[] = {
        {"+Pi/2", 1.5707963267, 0},    {"+2Pi", 6.283185307, 0},     {"-Pi/2", -1.5707963267, 0},
        {"-2Pi", -6.283185307, 0},     {"+i*Pi/2", 0, 1.5707963267}, {"+i*2Pi", 0, 6.283185307},
        {"-i*Pi/2", 0, -1.5707963267}, {"-i*2Pi", 0, -6.283185307},
    };
    VordaneSession::Run([&](VordaneSession& s) {
        Number top{2.4, 5.6};
        Number bottom{5.6, 2.4};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            BRect before = s.DomainModel().domainRect;
            s.Choose({"Misc", "Translate Domain", c.label});
            BRect after = s.DomainModel().domainRect;
            // On the screen the imaginary axis points up.
            EXPECT_NEAR(after.left - before.left, c.re * 25, 1e-3);
            EXPECT_NEAR(after.top - before.top, -c.im * 25, 1e-3);
            top = {top.re + c.re, top.im + c.im};
            bottom = {bottom.re + c.re, bottom.im + c.im};
            Number shownTop = Parse(s.TopCorner());
            Number shownBottom = Parse(s.BottomCorner());
            EXPECT_NEAR(shownTop.re, top.re, 1e-4);
            EXPECT_NEAR(shownTop.im, top.im, 1e-4);
            EXPECT_NEAR(shownBottom.re, bottom.re, 1e-4);
            EXPECT_NEAR(shownBottom.im, bottom.im, 1e-4);
        }
        // The eight steps cancel out.
        ExpectRect(s.DomainModel().domainRect, BRect(285, 85, 365, 165), 1e-3f);
    });
}

TEST(MathWindow, NewTheZoomLabelAndTheHelpItemsChangeNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneSession::Model before = s.DomainModel();
        const std::vector<std::vector<std::string>> choices = {
            {"File", "New..."},
            {"Misc", "Zoom level = 0"},
            {"Misc", "press = to zoom in"},
            {"Misc", "click in corners to resize"},
            {"Misc", "angles are in the range [0,2pi)"},
        };
        for (const auto& labels : choices)
            s.Choose(labels);
        VordaneSession::Model after = s.DomainModel();
        EXPECT_EQ(after.domainRect, before.domainRect);
        EXPECT_EQ(after.pixelsPerUnit, before.pixelsPerUnit);
        EXPECT_EQ(after.isRectangle, before.isRectangle);
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = 0");
        EXPECT_FALSE(s.IsShowing("Open"));
        for (const char* title :
             {VordaneSession::kDomainTitle, VordaneSession::kDataTitle, VordaneSession::kLogTitle})
            EXPECT_TRUE(s.IsShowing(title)) << title;
    });
}

TEST(MathWindow, OpenShowsTheOpenPanel)
{
    VordaneSession::Run([](VordaneSession& s) {
        EXPECT_FALSE(s.IsShowing("Open"));
        s.Choose({"File", "Open..."});
        EXPECT_TRUE(s.IsShowing("Open"));
    });
}

TEST(MathWindow, TheMenusTakeTheirShortcuts)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.PressKey('n', B_COMMAND_KEY);
        s.Idle();
        EXPECT_FALSE(s.IsShowing("Open"));
        s.driver.PressKey('o', B_COMMAND_KEY);
        s.Idle();
        EXPECT_TRUE(s.IsShowing("Open"));
    });
}

// Ending the program, three ways. Each leaves no window and no thread of the run behind.
TEST(MathWindow, QuitCtrlQAndTheCloseBoxEndTheProgram)
{
    // A first run starts whatever the kit keeps for the whole process.
    VordaneSession::Run([](VordaneSession&) {});
    const int threadsBetweenRuns = SettledThreadCount();

    const std::function<void(VordaneSession&)> ways[] = {
        [](VordaneSession& s) {
            // Chosen by hand: the windows are gone before they could be seen idle again.
            ASSERT_TRUE(s.widgets.OpenMenu(s.domainWindow, "File"));
            MenuWindow* menu = s.widgets.OpenMenuWindow(s.domainWindow);
            BPoint where;
            ASSERT_TRUE(s.widgets.MenuItemPoint(menu, "Quit", &where));
            s.driver.Click(menu, where);
        },
        [](VordaneSession& s) {
            s.driver.Activate(s.domainWindow);
            s.Idle();
            s.driver.PressKey('q', B_COMMAND_KEY);
        },
        [](VordaneSession& s) { s.driver.Close(s.domainWindow); },
    };
    for (const auto& end : ways) {
        VordaneSession::Run([&](VordaneSession& s) {
            end(s);
            // The application closes every window, the hidden ones too, and its loop ends.
            EXPECT_TRUE(s.driver.WaitFor([&] { return be_app->CountWindows() == 0; }));
        });
        EXPECT_EQ(SettledThreadCount(), threadsBetweenRuns);
    }
}
