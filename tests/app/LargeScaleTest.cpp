// The windows on a screen too small for their places, as at a large display scale: on a
// 1280 x 1024 screen at 2, 3 and 4 (640 x 512 units and less), and on a 1024 x 768 one at 1,
// every window opens whole on the screen (the Formula dialogs and the save panel too), title bar
// included, and none of the start-up windows hides another's title bar.

#include "../support/ImageWindows.h"

#include "app/HelpWindow.h"
#include "common/MessageCodes.h"
#include "common/WindowCascade.h"
#include "constants/InputComplexDialog.h"
#include "kit/interface/Screen.h"

#include <cmath>
#include <string>
#include <vector>

using image_test::MapDomain;
using image_test::MapImage;

namespace {

// The display's scale for the windows one test makes, and 1 again after it.
class AtScale {
public:
    explicit AtScale(float factor) { EXPECT_TRUE(HeadlessDriver::UseScale(factor)); }
    ~AtScale() { HeadlessDriver::UseScale(1); }
    AtScale(const AtScale&) = delete;
    AtScale& operator=(const AtScale&) = delete;
};

// Whether a window's frame, in units, lies on the screen in units with its title bar's room.
void ExpectOnScreen(VordaneSession& s, BWindow* window, const std::string& what)
{
    ASSERT_NE(window, nullptr) << what;
    const BRect screen = BScreen().Frame();
    const BRect frame = s.Frame(window);
    EXPECT_TRUE(WindowCascade::OnScreen(frame, screen))
        << what << " at " << frame.left << ", " << frame.top << " to " << frame.right << ", "
        << frame.bottom << " on a screen to " << screen.right << ", " << screen.bottom;
}

} // namespace

TEST(LargeScale, EveryWindowOpensOnTheScreen)
{
    const struct {
        float scale;
        int32 width;
        int32 height;
    } cases[] = {{2, 1280, 1024}, {3, 1280, 1024}, {4, 1280, 1024}, {1, 1024, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " by " << c.height << " at scale " << c.scale);
        AtScale at(c.scale);
        VordaneSession::Run(
            [&](VordaneSession& s) {
                // The screen in units is the display's pixels over the scale.
                const BRect screen = BScreen().Frame();
                EXPECT_FLOAT_EQ(screen.Width() + 1, c.width / c.scale);
                EXPECT_FLOAT_EQ(screen.Height() + 1, c.height / c.scale);

                // The start-up windows, in the order they are shown: each on the screen, and no
                // title bar under a window shown after it.
                const std::vector<BWindow*> startUp = {s.dataWindow, s.logWindow, s.domainWindow};
                for (size_t i = 0; i < startUp.size(); i++) {
                    ExpectOnScreen(s, startUp[i], startUp[i]->Title());
                    const BRect bar = WindowCascade::TitleBar(s.Frame(startUp[i]));
                    for (size_t later = i + 1; later < startUp.size(); later++)
                        EXPECT_FALSE(s.Frame(startUp[later]).Intersects(bar))
                            << startUp[later]->Title() << " over the title bar of "
                            << startUp[i]->Title();
                }
                // The domain view keeps room for its start rectangle, whatever it had to give.
                EXPECT_GE(s.Frame(s.domainWindow).Width(), 240);

                // Image windows, from the domain and from an image, one after another.
                VordaneWindow* first = MapDomain(s, "z --> z^2", "1: W = Z^2");
                ExpectOnScreen(s, first, "the first image");
                ExpectOnScreen(s, MapDomain(s, "z --> z^3", "1: W = Z^3"), "the second image");
                if (first != nullptr)
                    ExpectOnScreen(s, MapImage(s, first, "w --> w^2", "2: W-->W^2"),
                                   "an image of an image");

                // The help windows and the complex number dialog.
                be_app->PostMessage(kKeysHelpCommand);
                be_app->PostMessage(kAboutCommand);
                s.Idle();
                ExpectOnScreen(s, s.driver.FindWindow(HelpWindow::kKeysTitle), "the keys' help");
                ExpectOnScreen(s, s.driver.FindWindow(HelpWindow::kAboutTitle), "the About window");
                // The Formula dialogs of two windows, and the save panel.
                if (first != nullptr) {
                    EXPECT_TRUE(
                        image_test::ChooseMenu(s, s.domainWindow, {"Transform", "Formula\u2026"}));
                    ExpectOnScreen(s, image_test::FindFormulaDialog(s, s.domainWindow),
                                   "the domain's Formula dialog");
                    EXPECT_TRUE(image_test::ChooseMenu(s, first, {"Transform", "Formula\u2026"}));
                    ExpectOnScreen(s, image_test::FindFormulaDialog(s, first),
                                   "an image's Formula dialog");
                    EXPECT_TRUE(
                        image_test::ChooseMenu(s, first, {"Misc", "Save Picture\xE2\x80\xA6"}));
                    ExpectOnScreen(s, s.driver.FindWindow("Save"), "the save panel");
                }
                auto* dialog = new InputComplexDialog();
                dialog->Show();
                s.Idle();
                ExpectOnScreen(s, dialog, "the complex number dialog");
                EXPECT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
                s.Idle();
            },
            c.width, c.height);
    }
}
