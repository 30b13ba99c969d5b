// Buttons clicked, pressed and taken back, the default button and Enter, and string views.

#include "WindowTestSupport.h"

#include "kit/interface/Button.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"
#include "kit/testing/WidgetDriver.h"

#include <cmath>
#include <string>
#include <vector>

using namespace window_test;

namespace {

// These codes are how the tests tell the two buttons apart in the window's message list, so they
// must stay different.
const uint32 kOk = 1;
const uint32 kCancel = 2;
// Pixels are compared with these by exact equality, so even a slightly different shade in the
// button's drawing fails the border checks.
const rgb_color kDefaultBorder = make_color(48, 48, 48);
const rgb_color kBorder = make_color(150, 150, 150);

// A window that keeps what its buttons sent, with their "source" fields.
class ButtonWindow : public RecordingWindow {
public:
    ButtonWindow() : RecordingWindow(BRect(100, 100, 339, 239), "InputC") {}

    // Adds one entry for each message handled here, null if no "source" is found. The lock's block
    // ends before the base class is called, because a std::mutex must not be locked twice by one
    // thread.
    void MessageReceived(BMessage* message) override
    {
        void* source = nullptr;
        message->FindPointer("source", &source);
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fSources.push_back(source);
        }
        RecordingWindow::MessageReceived(message);
    }

    // Guarded by fMutex, since the window's thread appends while the test's thread reads. The
    // pointers are only compared.
    std::vector<void*> fSources;
};

// Built as the system's complex input dialog is: OK is the default button, and a text field
// has the focus.
class ButtonTest : public WindowTest {
protected:
    // The window's bounds run from 0 to 239 across and 0 to 139 down, so OK is asked for at (169,
    // 94) to (219, 119) and Cancel at (20, 94) to (90, 119). All views are attached before Show;
    // once the window is running, the tests lock it before they touch a view.
    void SetUp() override
    {
        WindowTest::SetUp();
        fWindow = new ButtonWindow;
        BRect bounds = fWindow->Bounds();
        fOk = new BButton(
            BRect(bounds.right - 70, bounds.bottom - 45, bounds.right - 20, bounds.bottom - 20),
            "OKButton", "OK", new BMessage(kOk), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_NAVIGABLE);
        fOk->MakeDefault(true);
        fCancel = new BButton(BRect(20, bounds.bottom - 45, 90, bounds.bottom - 20), "CancelButton",
                              "Cancel", new BMessage(kCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
                              B_WILL_DRAW | B_NAVIGABLE);
        fCancel->MakeDefault(false);
        fLabel = new BStringView(BRect(12, 14, 210, 30), "msg", " announcement ");
        fLabel->SetLowColor(kWhite);
        fField = new BTextView(BRect(70, 40, 90, 80), "real", BRect(0, 1, 20, 41),
                               B_FOLLOW_LEFT | B_FOLLOW_TOP,
                               B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS);
        fField->SetText(" 0 ");
        fWindow->AddChild(fOk);
        fWindow->AddChild(fCancel);
        fWindow->AddChild(fLabel);
        fWindow->AddChild(fField);
        fField->MakeFocus();
        fWindow->Show();
        Idle();
    }

    // The list covers the window's whole life and is not emptied between steps, so expectations
    // grow within a test: {kOk} first, then {kOk, kCancel}.
    std::vector<uint32> Received() { return fWindow->Read(&RecordingWindow::fMessages); }

    ButtonWindow* fWindow = nullptr;
    BButton* fOk = nullptr;
    BButton* fCancel = nullptr;
    BStringView* fLabel = nullptr;
    BTextView* fField = nullptr;
    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST_F(ButtonTest, AClickInvokesAndAPressTakenBackDoesNot)
{
    ASSERT_TRUE(fWidgets.ClickButton(fWindow, "Cancel"));
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{kCancel});
    {
        std::lock_guard<std::mutex> lock(fWindow->fMutex);
        // Exactly one entry also shows that no other message reached the window's handler.
        EXPECT_EQ(fWindow->fSources, std::vector<void*>{fCancel});
    }

    // Pressed, dragged off and released elsewhere: nothing.
    BPoint where;
    // The point is kept for the later click on the disabled button, so that both attempts hit the
    // same spot.
    ASSERT_TRUE(fWidgets.ButtonPoint(fWindow, "Cancel", &where));
    fDriver.MouseDown(fWindow, where);
    // (150, 20) lies over the label, well above both buttons, so the release cannot count as a
    // click on either.
    fDriver.MouseMoveTo(fWindow, BPoint(150, 20));
    fDriver.MouseUp(fWindow, BPoint(150, 20));
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{kCancel});

    // A disabled button ignores clicks.
    ASSERT_TRUE(fWindow->Lock());
    fCancel->SetEnabled(false);
    fWindow->Unlock();
    fDriver.Click(fWindow, where);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{kCancel});
}

TEST_F(ButtonTest, EnterInvokesTheDefaultButtonWhichIsDrawnAsTheDefault)
{
    fDriver.PressKey(B_ENTER);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{kOk});
    // Enter went to the button, not into the focused field.
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fField->Text(), " 0 ");
    EXPECT_TRUE(fOk->IsDefault());
    EXPECT_FALSE(fCancel->IsDefault());
    // The frames are copied under the lock, so they can still be used after Unlock to work out
    // which pixels to sample.
    BRect ok = fOk->Frame();
    BRect cancel = fCancel->Frame();
    fWindow->Unlock();

    // The default button has a dark double border; another button a light single one.
    BPoint okEdge(ok.left + 1, std::floor((ok.top + ok.bottom) / 2));
    // Rounding down gives a whole pixel row: edges at 94 and 119 average 106.5, which becomes 106.
    BPoint cancelEdge(cancel.left, std::floor((cancel.top + cancel.bottom) / 2));
    EXPECT_EQ(fDriver.Pixel(fWindow, okEdge), kDefaultBorder);
    EXPECT_EQ(fDriver.Pixel(fWindow, cancelEdge), kBorder);
    fDriver.SaveWindow(fWindow, VORDANE_BINARY_DIR "/buttons.png");

    // A new default replaces the old one, in behaviour and in looks.
    ASSERT_TRUE(fWindow->Lock());
    // Nothing calls MakeDefault(false) on OK here; making Cancel the default has to take the role
    // from it.
    fCancel->MakeDefault(true);
    EXPECT_FALSE(fOk->IsDefault());
    fWindow->Unlock();
    Idle();
    fDriver.PressKey(B_ENTER);
    Idle();
    EXPECT_EQ(Received(), (std::vector<uint32>{kOk, kCancel}));
    // One pixel in from the edge lies the second line of the double border. A single border covers
    // only cancel.left, so a dark pixel here shows more than a recoloured edge.
    EXPECT_EQ(fDriver.Pixel(fWindow, BPoint(cancel.left + 1, cancelEdge.y)), kDefaultBorder);
    EXPECT_NE(fDriver.Pixel(fWindow, okEdge), kDefaultBorder);
}

TEST_F(ButtonTest, SpaceInvokesTheFocusedButton)
{
    // OK stays the default button while the focus moves from the text field to Cancel. Receiving
    // kCancel therefore shows that Space follows the focus, not the default.
    ASSERT_TRUE(fWindow->Lock());
    fCancel->MakeFocus();
    fWindow->Unlock();
    fDriver.PressKey(B_SPACE);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{kCancel});
}

TEST_F(ButtonTest, StringViewsShowTheirTextAsSet)
{
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(fLabel->Text(), " announcement ");
    BRect frame = fLabel->Frame();
    fWindow->Unlock();
    // Counts dark pixels over the label's full height, between two offsets from its left edge,
    // both included. All three channels must be below 100, so the white background never counts.
    auto darkPixels = [&](float fromX, float toX) {
        int count = 0;
        for (float x = frame.left + fromX; x <= frame.left + toX; x++) {
            for (float y = frame.top; y <= frame.bottom; y++) {
                rgb_color c = fDriver.Pixel(fWindow, BPoint(x, y));
                count += c.red < 100 && c.green < 100 && c.blue < 100;
            }
        }
        return count;
    };
    // The label is 198 wide. Left aligned, its text must leave ink in the first 100 pixels and
    // none from 120 on.
    EXPECT_GT(darkPixels(0, 100), 10);
    EXPECT_EQ(darkPixels(120, frame.Width()), 0);

    // Right aligned, the text moves over to the other end; empty, nothing is drawn.
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetText("x = 1");
    fLabel->SetAlignment(B_ALIGN_RIGHT);
    fWindow->Unlock();
    Idle();
    // The short text has to fit in the last 48 pixels, and the empty left part also shows that the
    // old text was erased.
    EXPECT_EQ(darkPixels(0, 100), 0);
    EXPECT_GT(darkPixels(150, frame.Width()), 5);
    ASSERT_TRUE(fWindow->Lock());
    fLabel->SetText("");
    fWindow->Unlock();
    Idle();
    EXPECT_EQ(darkPixels(0, frame.Width()), 0);
}
