// Alerts answered as a user answers them, by clicking a button or pressing Enter, from a
// window's thread, from the application's thread and from a plain thread.

#include "AskingWindow.h"

#include "kit/app/Invoker.h"
#include "kit/app/OS.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Button.h"
#include "kit/interface/Screen.h"
#include "kit/testing/WidgetDriver.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace window_test;

namespace {

const uint32 kAnswerMessage = FourCharCode("answ");

class AlertTest : public WindowTest {
protected:
    // The alert titled "question", once it is on screen and has the keys.
    BWindow* ShownAlert()
    {
        BWindow* alert = fDriver.FindWindow("question");
        if (alert != nullptr) {
            EXPECT_TRUE(fDriver.WaitFor([&] { return !alert->IsHidden() && alert->IsActive(); }));
        }
        return alert;
    }

    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST_F(AlertTest, ClickingAButtonReturnsItsIndexAndTheCallerKeepsDrawing)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(100, 50)), kRed);
    window->PostMessage(kAskMessage);
    BWindow* alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    // The asking window drew the change it made just before it asked, while it waits.
    EXPECT_TRUE(fDriver.WaitFor([&] { return fDriver.Pixel(window, BPoint(100, 50)) == kBlue; }));
    EXPECT_EQ(window->fAnswer.load(), -2);

    // The title shows as the window's title, and the alert sits in the middle of the screen.
    EXPECT_STREQ(alert->Title(), "question");
    BRect screen = BScreen().Frame();
    BRect frame = alert->Frame();
    EXPECT_LE(std::abs((frame.left + frame.right) - (screen.left + screen.right)), 2);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (screen.top + screen.bottom)), 2);
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/alert.png");

    ASSERT_TRUE(fWidgets.ClickButton(alert, "Middle"));
    EXPECT_TRUE(fDriver.WaitFor([&] { return window->fAnswer.load() == 1; }));
    // Answered, the alert deletes itself.
    EXPECT_TRUE(fWidgets.WaitUntilGone("question"));
    Idle();
}

TEST_F(AlertTest, EnterChoosesTheLastButton)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    Idle();
    window->PostMessage(kAskMessage);
    ASSERT_NE(ShownAlert(), nullptr);
    fDriver.PressKey(B_ENTER);
    EXPECT_TRUE(fDriver.WaitFor([&] { return window->fAnswer.load() == 2; }));
    EXPECT_TRUE(fWidgets.WaitUntilGone("question"));
    Idle();
}

TEST_F(AlertTest, ButtonsAndTheirLayout)
{
    BAlert* alert = new BAlert("layout",
                               "A message long enough to wrap onto a second line of "
                               "the alert, so that its height grows with the text.",
                               "Cancel", "OK");
    // Numbered from the left; the rightmost is the default.
    ASSERT_NE(alert->ButtonAt(0), nullptr);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Cancel");
    EXPECT_STREQ(alert->ButtonAt(1)->Label(), "OK");
    EXPECT_EQ(alert->ButtonAt(2), nullptr);
    EXPECT_LT(alert->ButtonAt(0)->Frame().right, alert->ButtonAt(1)->Frame().left);
    EXPECT_TRUE(alert->ButtonAt(1)->IsDefault());
    EXPECT_FALSE(alert->ButtonAt(0)->IsDefault());
    EXPECT_LE(alert->ButtonAt(1)->Frame().right, alert->Bounds().right);
    alert->SetShortcut(0, B_ESCAPE);

    std::atomic<int32> answer{-2};
    std::thread asker([&] { answer = alert->Go(); });
    BWindow* shown = fDriver.FindWindow("layout");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(fDriver.WaitFor([&] { return shown->IsActive(); }));
    // Escape is the Cancel button's shortcut.
    fDriver.PressKey(B_ESCAPE);
    asker.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(fWidgets.WaitUntilGone("layout"));
    Idle();
}

TEST_F(AlertTest, GoWithAnInvokerSendsTheChoice)
{
    RecordingWindow* target = new RecordingWindow(BRect(0, 0, 99, 99), "target");
    target->Show();
    Idle();
    BAlert* alert = new BAlert("async", "Shown without waiting.", "OK");
    ASSERT_EQ(alert->Go(new BInvoker(new BMessage(kAnswerMessage), target)), B_OK);
    ASSERT_TRUE(fWidgets.AnswerAlert("async", "OK"));
    ASSERT_TRUE(fDriver.WaitFor([&] {
        return target->Read(&RecordingWindow::fMessages) == std::vector<uint32>{kAnswerMessage};
    }));
    Idle();
}

TEST_F(AlertTest, TheApplicationThreadCanAskToo)
{
    // A handler of the application answers its message with an alert, as the application's
    // file reading does for an empty file.
    class Asker : public BHandler {
    public:
        void MessageReceived(BMessage*) override
        {
            answer = (new BAlert("file error", "Attempt to read empty file.", "OK"))->Go();
        }
        std::atomic<int32> answer{-2};
    };
    Asker* asker = new Asker;
    ASSERT_TRUE(fApp->Lock());
    fApp->AddHandler(asker);
    fApp->Unlock();
    HeadlessDriver::RunApplication(fApp, [&] {
        fApp->PostMessage(kAskMessage, asker);
        EXPECT_TRUE(fWidgets.AnswerAlert("file error", "OK"));
        EXPECT_TRUE(fDriver.WaitFor([&] { return asker->answer.load() == 0; }));
    });
    ASSERT_TRUE(fApp->Lock());
    fApp->RemoveHandler(asker);
    fApp->Unlock();
    delete asker;
}

TEST_F(AlertTest, QuittingTheApplicationReleasesAWindowWaitingOnItsAlert)
{
    // The asking window holds its lock while it waits, and comes before its alert among the
    // windows; quitting must not wait for that lock before it has closed the alert. Both ways
    // out: the application asked to quit while it runs, and deleted without running.
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "asked to quit" : "deleted");
        std::atomic<int32> answer{-2};
        AskingWindow* window = new AskingWindow;
        window->fAnswerOutside = &answer;
        window->Show();
        Idle();
        window->PostMessage(kAskMessage);
        ASSERT_NE(ShownAlert(), nullptr);
        if (running)
            HeadlessDriver::RunApplication(fApp, [] {});
        else
            delete fApp;
        // Closed without a choice, the alert answered -1, and every window has gone.
        EXPECT_EQ(answer.load(), -1);
        if (running) {
            EXPECT_EQ(fApp->CountWindows(), 0);
            delete fApp;
        }
        fApp = new BApplication("application/x-vnd.vordane-kit-test");
    }
}
