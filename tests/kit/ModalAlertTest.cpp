// A modal alert belongs to the window it blocks, and cannot be lost: when the desktop
// minimises it, activating the blocked window or clicking into it brings the alert back.

#include "AskingWindow.h"

#include "Display.h"
#include "WidgetDriver.h"
#include "WindowPort.h"

using namespace window_test;

namespace {

class ModalAlertTest : public WindowTest {
protected:
    BWindow* AskedAlert(AskingWindow* window)
    {
        window->PostMessage(kAskMessage);
        BWindow* alert = fDriver.FindWindow("question");
        if (alert != nullptr) {
            EXPECT_TRUE(fDriver.WaitFor([&] { return alert->IsActive(); }));
        }
        return alert;
    }

    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST_F(ModalAlertTest, TheAlertIsADialogOfTheWindowThatAsks)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    Idle();
    BWindow* alert = AskedAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(Display::Current().WindowParent(WindowPort::DisplayIdOf(alert)),
              WindowPort::DisplayIdOf(window));
    ASSERT_TRUE(fWidgets.ClickButton(alert, "Left"));
    EXPECT_TRUE(fDriver.WaitFor([&] { return window->fAnswer.load() == 0; }));
    Idle();
}

TEST_F(ModalAlertTest, AMinimisedAlertComesBackWhenTheBlockedWindowIsUsed)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    Idle();
    BWindow* alert = AskedAlert(window);
    ASSERT_NE(alert, nullptr);

    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"activating the blocked window", [&] { fDriver.Activate(window); }},
        {"clicking into the blocked window", [&] { fDriver.Click(window, BPoint(100, 50)); }},
    };
    for (const auto& way : ways) {
        fDriver.Minimize(alert);
        Idle();
        ASSERT_FALSE(fDriver.IsOnScreen(alert)) << way.how;
        EXPECT_FALSE(alert->IsActive()) << way.how;
        way.act();
        EXPECT_TRUE(fDriver.WaitFor([&] { return fDriver.IsOnScreen(alert) && alert->IsActive(); }))
            << way.how;
        // The blocked window stays blocked: the keys go to the alert, and nothing answered.
        EXPECT_EQ(Display::Current().ActiveWindow(), WindowPort::DisplayIdOf(alert)) << way.how;
        EXPECT_EQ(window->fAnswer.load(), -2) << way.how;
    }

    fDriver.PressKey(B_ENTER);
    EXPECT_TRUE(fDriver.WaitFor([&] { return window->fAnswer.load() == 2; }));
    Idle();
}
