/*
 * Drives a small modal dialog that asks for the two parts of a complex number, using simulated
 * clicks and keys, and checks its layout, the message it sends and the input it refuses. A session
 * runs the application around a test body and owns the drivers, while a looper collects whatever
 * the dialog posts. Tests open a dialog through the session, act on it, wait until it closes or
 * the application is idle, and then read the collected messages. Views are read with the window
 * locked, and the lock is given up before input is simulated, because the window needs it to
 * handle events.
 */
#include "constants/InputComplexDialog.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Button.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Open stores this in the dialog's resultCode, and the accepting test expects it back as the what
// of the message.
constexpr int32 kResultCode = 4242;

// A looper that keeps a copy of every message it is sent.
class Recorder : public BLooper {
public:
    Recorder() : BLooper("recorder") {}

    void MessageReceived(BMessage* message) override
    {
        // The looper handles messages on its own thread while the test reads from another, so both
        // sides take the mutex.
        std::lock_guard<std::mutex> lock(fMutex);
        fReceived.push_back(*message);
    }

    // Returns a copy made under the lock, so a test can go through it while further messages
    // arrive.
    std::vector<BMessage> Received()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fReceived;
    }

private:
    std::mutex fMutex;
    std::vector<BMessage> fReceived;
};

class DialogSession {
public:
    // An ASSERT that fails inside body returns from body alone, so the recorder is still quit and
    // the application deleted afterwards.
    static void Run(const std::function<void(DialogSession&)>& body)
    {
        ASSERT_TRUE(HeadlessDriver::UseHeadless());
        BApplication::SetLaunchArguments({"vordane-test"});
        BApplication* application = new BApplication("application/x-vordane-dialog-test");
        HeadlessDriver::RunApplication(application, [&] {
            DialogSession session;
            body(session);
            // Quit must be called with the looper locked. It also ends the looper's life, which is
            // why the session never deletes the recorder.
            session.recorder->Lock();
            session.recorder->Quit();
        });
        delete application;
        // Undoes SetLaunchArguments above, so later tests in this process don't inherit the
        // made-up arguments.
        BApplication::UseProcessLaunchArguments();
    }

    // Shows a new dialog that reports to the recorder and waits until it is active.
    BWindow* Open(bool withTarget = true)
    {
        auto* dialog = new InputComplexDialog();
        if (withTarget) {
            // Target and code are set before Show, while the window's thread is not yet running
            // and cannot read them half set.
            dialog->resultTarget = recorder;
            dialog->resultCode = kResultCode;
        }
        dialog->Show();
        BWindow* window = driver.FindWindow("InputC");
        EXPECT_EQ(window, dialog);
        driver.Activate(dialog);
        EXPECT_TRUE(driver.WaitUntilIdle());
        return dialog;
    }

    // Replaces the whole text of a field as a user does: a click in it, select all, typing.
    void Enter(BWindow* dialog, const char* field, const std::string& text)
    {
        BPoint centre;
        ASSERT_TRUE(dialog->Lock());
        BView* view = dialog->FindView(field);
        ASSERT_NE(view, nullptr);
        BRect frame = view->Frame();
        // The view's frame is in its parent's coordinates, which for a direct child of the window
        // are the coordinates Click is given. The real field at (70, 40, 90, 80) gives the point
        // (80, 60).
        centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        dialog->Unlock();
        driver.Click(dialog, centre);
        driver.PressKey('a', B_COMMAND_KEY);
        // Typing an empty string would leave the selected text in place, so an empty entry deletes
        // the selection instead.
        if (text.empty())
            driver.PressKey(B_BACKSPACE);
        else
            driver.Type(text.c_str());
        ASSERT_TRUE(driver.WaitUntilIdle());
        // The fields hold at most 6 bytes, so a longer text would fail here; "99.999" just fits.
        EXPECT_EQ(Text(dialog, field), text);
    }

    // Opens a dialog, enters the two parts where they differ from the " 0 " it starts with, and
    // clicks OK.
    BWindow* SubmitParts(const std::string& real, const std::string& imag)
    {
        // The returned pointer is good only while the dialog stays open. Once OK is accepted the
        // window closes, so callers that expect this ignore the result.
        BWindow* dialog = Open();
        if (real != " 0 ")
            Enter(dialog, "real", real);
        if (imag != " 0 ")
            Enter(dialog, "imag", imag);
        EXPECT_TRUE(widgets.ClickButton(dialog, "OK"));
        return dialog;
    }

    // The bracketed results tell a window that could not be locked from a missing or differently
    // typed field; no test enters either text.
    std::string Text(BWindow* dialog, const char* field)
    {
        std::string text = "(gone)";
        if (dialog->Lock()) {
            auto* view = dynamic_cast<BTextView*>(dialog->FindView(field));
            text = view != nullptr ? view->Text() : "(no field)";
            dialog->Unlock();
        }
        return text;
    }

    bool DialogOpen() { return driver.FindWindow("InputC", 0) != nullptr; }
    // Looks the window up by title rather than through a pointer, which would dangle once the
    // window has closed.
    bool WaitUntilClosed()
    {
        return driver.WaitFor([&] { return !DialogOpen(); });
    }

    HeadlessDriver driver;
    // Initialised from driver, so driver has to stay declared above it.
    WidgetDriver widgets{driver};
    Recorder* recorder = [] {
        auto* looper = new Recorder();
        looper->Run();
        return looper;
    }();
};

TEST(InputComplexDialog, IsBuiltAsItsLayoutSays)
{
    DialogSession::Run([](DialogSession& s) {
        BWindow* dialog = s.Open();
        ASSERT_TRUE(dialog->Lock());
        EXPECT_STREQ(dialog->Title(), "InputC");
        EXPECT_EQ(dialog->Type(), B_MODAL_WINDOW);
        EXPECT_EQ(dialog->Frame(), BRect(100, 120, 340, 260));

        struct Child {
            const char* name;
            BRect frame;
            const char* text;
        } children[] = {
            {"OKButton", BRect(170, 95, 220, 120), "OK"},
            {"CancelButton", BRect(20, 95, 90, 120), "Cancel"},
            {"msg", BRect(12, 14, 210, 30), " announcement "},
            {"n=", BRect(50, 40, 60, 60), "n = "},
            {"real", BRect(70, 40, 90, 80), " 0 "},
            {"imag", BRect(130, 40, 150, 80), " 0 "},
        };
        ASSERT_EQ(dialog->CountChildren(), 6);
        // Children are compared by index, so the order in which the dialog adds them is part of
        // what is checked.
        for (int32 i = 0; i < 6; i++) {
            BView* view = dialog->ChildAt(i);
            EXPECT_STREQ(view->Name(), children[i].name) << i;
            EXPECT_EQ(view->Frame(), children[i].frame) << children[i].name;
            // Stays empty for a view of none of the three kinds below, which then fails the text
            // comparison.
            std::string text;
            if (auto* button = dynamic_cast<BButton*>(view)) {
                text = button->Label();
                EXPECT_EQ(view->ResizingMode(), uint32(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
                EXPECT_EQ(button->IsDefault(), i == 0) << "OK is the default button";
            } else if (auto* label = dynamic_cast<BStringView*>(view)) {
                text = label->Text();
                EXPECT_EQ(label->LowColor(), make_color(255, 255, 255, 255));
            } else if (auto* field = dynamic_cast<BTextView*>(view)) {
                text = field->Text();
                EXPECT_EQ(field->MaxBytes(), 6);
                EXPECT_EQ(field->TextRect(), BRect(0, 1, 20, 41));
                EXPECT_EQ(field->Alignment(), B_ALIGN_LEFT);
            }
            EXPECT_EQ(text, children[i].text) << children[i].name;
        }

        EXPECT_EQ(dialog->CurrentFocus(), dialog->FindView("real"));
        int32 start = -1;
        int32 end = -1;
        static_cast<BTextView*>(dialog->FindView("real"))->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 3) << "activation selects the real field's first three characters";
        dialog->Unlock();

        EXPECT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(s.WaitUntilClosed());
    });
}

// The pairs cover both ends of the range, 100 and -100, exponents, a missing leading digit and
// surrounding spaces.
TEST(InputComplexDialog, OkSendsBothPartsWhenTheyAreNumbersWithinRange)
{
    struct Case {
        std::string real;
        std::string imag;
        double realValue;
        double imagValue;
    } cases[] = {
        {" 0 ", " 0 ", 0, 0},   {"2.5", "-1", 2.5, -1}, {"100", "-100", 100, -100},
        {"1e1", ".5", 10, 0.5}, {" -3 ", "7", -3, 7},   {"-0", "99.999", 0, 99.999},
    };
    DialogSession::Run([&](DialogSession& s) {
        size_t sent = 0;
        for (const Case& c : cases) {
            s.SubmitParts(c.real, c.imag);
            ASSERT_TRUE(s.WaitUntilClosed()) << c.real << ", " << c.imag;
            // The window may be gone before the recorder has handled its message, so closing alone
            // is not enough to wait for.
            ASSERT_TRUE(s.driver.WaitUntilIdle());

            std::vector<BMessage> received = s.recorder->Received();
            // One session serves all cases and the recorder is never emptied, so the count must
            // grow by exactly one per dialog, and the newest message is the last.
            ASSERT_EQ(received.size(), ++sent) << c.real << ", " << c.imag;
            const BMessage& result = received.back();
            EXPECT_EQ(result.what, uint32(kResultCode));
            // Starts outside the accepted range, so a value that was never filled in cannot pass
            // for a result.
            double real = -1000;
            double imag = -1000;
            EXPECT_EQ(result.FindDouble("real", &real), B_OK);
            EXPECT_EQ(result.FindDouble("imag", &imag), B_OK);
            EXPECT_DOUBLE_EQ(real, c.realValue) << c.real;
            EXPECT_DOUBLE_EQ(imag, c.imagValue) << c.imag;
        }
    });
}

// Besides plain nonsense, the cases hold texts that strtod would take in full, such as "nan",
// "inf", "0x7" and "1e3", and one it would take in part, "2.5x".
TEST(InputComplexDialog, OkRefusesTextsThatAreNotNumbersWithinRange)
{
    struct Case {
        std::string real;
        std::string imag;
    } cases[] = {
        {"abc", " 0 "}, {"", " 0 "},  {" 0 ", ""},  {"100.5", "0"}, {"0", "-101"}, {"2.5x", "0"},
        {"0", "1e3"},   {"nan", "0"}, {"0", "inf"}, {"-", "0"},     {"1,5", "0"},  {"0", "0x7"},
    };
    DialogSession::Run([&](DialogSession& s) {
        for (const Case& c : cases) {
            BWindow* dialog = s.SubmitParts(c.real, c.imag);

            BWindow* alert = s.driver.FindWindow("invalid parm");
            ASSERT_NE(alert, nullptr) << c.real << ", " << c.imag;
            ASSERT_TRUE(alert->Lock());
            EXPECT_STREQ(static_cast<BAlert*>(alert)->Text(),
                         "The parameter is invalid or out of range");
            alert->Unlock();
            ASSERT_TRUE(s.widgets.AnswerAlert("invalid parm", "OK"));
            ASSERT_TRUE(s.driver.WaitUntilIdle());

            EXPECT_TRUE(s.DialogOpen()) << c.real << ", " << c.imag;
            ASSERT_TRUE(dialog->Lock());
            auto* real = static_cast<BTextView*>(dialog->FindView("real"));
            // The focus goes to the real field even when the imaginary part is the bad one, as
            // with "0" and "-101".
            EXPECT_EQ(dialog->CurrentFocus(), real) << c.real << ", " << c.imag;
            int32 start = -1;
            int32 end = -1;
            real->GetSelection(&start, &end);
            EXPECT_EQ(start, 0);
            // For the empty entry this is 0, so the selection is expected to be empty too.
            EXPECT_EQ(end, real->TextLength()) << "the real field's whole text is selected";
            EXPECT_EQ(std::string(real->Text()), c.real) << "the texts stay as typed";
            dialog->Unlock();
            EXPECT_TRUE(s.recorder->Received().empty()) << c.real << ", " << c.imag;

            // Closes the refused dialog so that the next case finds no other window titled
            // "InputC".
            ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
            ASSERT_TRUE(s.WaitUntilClosed());
        }
    });
}

TEST(InputComplexDialog, TypingOverTheSelectionAndEnterAreOk)
{
    DialogSession::Run([](DialogSession& s) {
        s.Open();
        // Activation selected the real field's " 0 ", so typing replaces it.
        s.driver.Type("-4");
        // Enter stands for a click on OK, the default button. The imaginary field was not touched,
        // so its " 0 " is sent as 0.
        s.driver.PressKey(B_ENTER);
        ASSERT_TRUE(s.WaitUntilClosed());
        ASSERT_TRUE(s.driver.WaitUntilIdle());
        std::vector<BMessage> received = s.recorder->Received();
        ASSERT_EQ(received.size(), 1u);
        double real = 0;
        // Both starting values differ from the expected -4 and 0, so neither check can pass by
        // default.
        double imag = -1;
        EXPECT_EQ(received[0].FindDouble("real", &real), B_OK);
        EXPECT_EQ(received[0].FindDouble("imag", &imag), B_OK);
        EXPECT_EQ(real, -4);
        EXPECT_EQ(imag, 0);
    });
}

TEST(InputComplexDialog, CancelAndATargetlessOkCloseWithoutAWord)
{
    DialogSession::Run([](DialogSession& s) {
        BWindow* dialog = s.Open();
        // A valid number, so that the silence after Cancel cannot come from a refused entry.
        s.Enter(dialog, "real", "5");
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(s.WaitUntilClosed());

        dialog = s.Open(false);
        s.Enter(dialog, "real", "5");
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "OK"));
        EXPECT_TRUE(s.WaitUntilClosed());
        ASSERT_TRUE(s.driver.WaitUntilIdle());
        // One check at the end covers both dialogs, since the recorder keeps everything sent
        // during the session.
        EXPECT_TRUE(s.recorder->Received().empty());
    });
}

} // namespace
