// A text view without word wrap is a one-line field: its line never breaks; while it is being
// edited it scrolls sideways to keep the caret in sight, starting at a glyph's edge so that no
// glyph is cut at its left, and otherwise it shows the start of its text.

#include "WindowTestSupport.h"

#include "kit/interface/TextView.h"

using namespace window_test;

namespace {

class OneLineFieldTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fWindow = new RecordingWindow(BRect(100, 100, 399, 199), "fields");
        fField = new BTextView(BRect(10, 10, 60, 25), "field", BRect(0, 1, 50, 16),
                               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        fField->SetWordWrap(false);
        fWindow->AddChild(fField);
        fOther = new BTextView(BRect(10, 40, 200, 60), "other", BRect(0, 1, 190, 16),
                               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        fWindow->AddChild(fOther);
        fWindow->Show();
        Idle();
    }

    struct State {
        int32 lines;
        float scrolled;
        bool caretInSight;
    };
    State Look()
    {
        EXPECT_TRUE(fWindow->Lock());
        BRect bounds = fField->Bounds();
        BPoint caret = fField->PointAt(fField->TextLength());
        State state{fField->CountLines(), bounds.left,
                    caret.x >= bounds.left && caret.x <= bounds.right};
        fWindow->Unlock();
        return state;
    }

    RecordingWindow* fWindow = nullptr;
    BTextView* fField = nullptr;
    BTextView* fOther = nullptr;
};

} // namespace

TEST_F(OneLineFieldTest, ScrollsToTheCaretWhileEditedAndShowsTheStartOtherwise)
{
    fDriver.Click(fWindow, BPoint(20, 17));
    fDriver.Type("-12.345678901");
    Idle();
    State editing = Look();
    EXPECT_EQ(editing.lines, 1);
    EXPECT_GT(editing.scrolled, 0);
    EXPECT_TRUE(editing.caretInSight);

    // The focus goes to another view: the field shows where its text starts.
    fDriver.Click(fWindow, BPoint(50, 50));
    Idle();
    State left = Look();
    EXPECT_EQ(left.lines, 1);
    EXPECT_EQ(left.scrolled, 0);

    // Back in the field, the caret comes into sight again; another window taking the keys
    // brings the start back.
    ASSERT_TRUE(fWindow->Lock());
    fField->MakeFocus(true);
    fWindow->Unlock();
    Idle();
    EXPECT_TRUE(Look().caretInSight);
    EXPECT_GT(Look().scrolled, 0);
    BWindow* other = new BWindow(BRect(500, 100, 599, 199), "elsewhere", B_TITLED_WINDOW, 0);
    other->Show();
    Idle();
    EXPECT_EQ(Look().scrolled, 0);

    // Text set from the program while the field is not edited shows from its start.
    ASSERT_TRUE(fWindow->Lock());
    fField->SetText("-100.00000000");
    fWindow->Unlock();
    Idle();
    EXPECT_EQ(Look().scrolled, 0);
    EXPECT_EQ(Look().lines, 1);
}

TEST_F(OneLineFieldTest, TheFirstGlyphInSightIsWholeWhileTyping)
{
    // After every key, typing on and moving back: the view starts at a glyph's left edge (no
    // glyph straddles it), and the caret is in sight.
    auto expectWhole = [&](const std::string& step) {
        ASSERT_TRUE(fWindow->Lock());
        const BRect bounds = fField->Bounds();
        int32 from = 0;
        int32 to = 0;
        fField->GetSelection(&from, &to);
        const BPoint caret = fField->PointAt(to);
        bool straddled = false;
        for (int32 at = 0; at < fField->TextLength(); at++) {
            const float left = fField->PointAt(at).x;
            const float right = fField->PointAt(at + 1).x;
            if (left < bounds.left - 0.01f && right > bounds.left + 1)
                straddled = true;
        }
        fWindow->Unlock();
        EXPECT_FALSE(straddled) << step << ": a glyph is cut at " << bounds.left;
        EXPECT_GE(caret.x, bounds.left) << step;
        EXPECT_LE(caret.x + 1, bounds.right) << step;
    };
    fDriver.Click(fWindow, BPoint(20, 17));
    Idle();
    const std::string typed = "-12.3456789012345";
    for (size_t i = 0; i < typed.size(); i++) {
        fDriver.Type(typed.substr(i, 1).c_str());
        Idle();
        expectWhole("typed " + typed.substr(0, i + 1));
    }
    for (int back = 1; back <= int(typed.size()); back++) {
        fDriver.PressKey(B_LEFT_ARROW);
        Idle();
        expectWhole(std::to_string(back) + " to the left");
    }
}
