// A modal alert belongs to the window it blocks, and cannot be lost: when the desktop
// minimises it, activating the blocked window or clicking into it brings the alert back.

#include "AskingWindow.h"

#include "kit/display/Display.h"
#include "kit/interface/WindowPort.h"
#include "kit/testing/WidgetDriver.h"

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

TEST_F(ModalAlertTest, AnAlertCannotBeMinimised)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    Idle();
    BWindow* alert = AskedAlert(window);
    ASSERT_NE(alert, nullptr);
    fDriver.Minimize(alert);
    Idle();
    EXPECT_TRUE(fDriver.IsOnScreen(alert));
    EXPECT_EQ(Display::Current().ActiveWindow(), WindowPort::DisplayIdOf(alert));
    fDriver.PressKey(B_ENTER);
    EXPECT_TRUE(fDriver.WaitFor([&] { return window->fAnswer.load() == 2; }));
    Idle();
}

TEST_F(ModalAlertTest, AMinimisedModalWindowComesBackWhenABlockedWindowIsUsed)
{
    RecordingWindow* blocked = new RecordingWindow(BRect(50, 50, 249, 149), "blocked");
    blocked->AddChild(new RecordingView(blocked->Bounds(), "view", B_FOLLOW_ALL_SIDES, 0, kRed));
    blocked->Show();
    // A modal window whose flags let the desktop minimise it.
    BWindow* modal = new BWindow(BRect(300, 300, 499, 399), "modal", B_MODAL_WINDOW, 0);
    modal->Show();
    Idle();
    ASSERT_TRUE(modal->IsActive());

    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"activating the blocked window", [&] { fDriver.Activate(blocked); }},
        {"clicking into the blocked window", [&] { fDriver.Click(blocked, BPoint(100, 50)); }},
    };
    for (const auto& way : ways) {
        fDriver.Minimize(modal);
        Idle();
        ASSERT_FALSE(fDriver.IsOnScreen(modal)) << way.how;
        way.act();
        EXPECT_TRUE(fDriver.WaitFor([&] { return fDriver.IsOnScreen(modal) && modal->IsActive(); }))
            << way.how;
        // The blocked window stays blocked: the keys go to the modal window, and the click did
        // not reach the blocked window's view.
        EXPECT_EQ(Display::Current().ActiveWindow(), WindowPort::DisplayIdOf(modal)) << way.how;
    }
    auto* view = dynamic_cast<RecordingView*>(blocked->FindView("view"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Read(&RecordingView::fDowns).empty());
    ASSERT_TRUE(modal->Lock());
    modal->Quit();
    Idle();
}
