// Text views as a user works them: typing, the editing keys, selecting with the mouse and
// with Shift, cut, copy and paste through the clipboard, and a field that filters its keys.

#include "WindowTestSupport.h"

#include "kit/interface/TextView.h"
#include "kit/support/Clipboard.h"

#include <cmath>
#include <string>

using namespace window_test;

namespace {

const rgb_color kSelection = make_color(180, 200, 240);

// A one-line number field as the constants window has them: digits, '-', '.' and Backspace
// are edited as usual, Enter is taken by the field, everything else is dropped.
class NumberField : public BTextView {
public:
    NumberField(BRect frame)
        : BTextView(frame, "number", BRect(0, 1, frame.Width(), frame.Height() + 1),
                    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)
    {
        SetMaxBytes(12);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        char c = bytes[0];
        if (c == B_ENTER) {
            enters++;
            return;
        }
        if (c == '-' || c == B_BACKSPACE || c == '.' || (c >= '0' && c <= '9'))
            BTextView::KeyDown(bytes, numBytes);
    }

    int32 enters = 0;
};

class TextViewTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fWindow = new RecordingWindow(BRect(100, 100, 499, 349), "text");
        fText = new BTextView(BRect(10, 10, 389, 139), "text", BRect(2, 2, 377, 127),
                              B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        fWindow->AddChild(fText);
        fField = new NumberField(BRect(10, 160, 60, 175));
        fWindow->AddChild(fField);
        fText->MakeFocus();
        fWindow->Show();
        Idle();
    }

    std::string Text(BTextView* view = nullptr)
    {
        view = view != nullptr ? view : fText;
        EXPECT_TRUE(fWindow->Lock());
        std::string text = view->Text();
        fWindow->Unlock();
        return text;
    }

    std::pair<int32, int32> Selection()
    {
        int32 start = -1, end = -1;
        EXPECT_TRUE(fWindow->Lock());
        fText->GetSelection(&start, &end);
        fWindow->Unlock();
        return {start, end};
    }

    // Where the character at `offset` starts, in window coordinates, halfway down its line.
    BPoint PointOf(int32 offset)
    {
        EXPECT_TRUE(fWindow->Lock());
        float height = 0;
        BPoint point = fText->ConvertToWindow(fText->PointAt(offset, &height));
        fWindow->Unlock();
        return BPoint(point.x, point.y + std::floor(height / 2));
    }

    void Keys(std::initializer_list<uint32> keys, uint32 modifiers = 0)
    {
        for (uint32 key : keys)
            fDriver.PressKey(key, modifiers);
    }

    RecordingWindow* fWindow = nullptr;
    BTextView* fText = nullptr;
    NumberField* fField = nullptr;
};

} // namespace

TEST_F(TextViewTest, TypingAndTheEditingKeys)
{
    fDriver.Type("hello world");
    Idle();
    EXPECT_EQ(Text(), "hello world");
    Keys({B_BACKSPACE, B_BACKSPACE, B_BACKSPACE, B_BACKSPACE, B_BACKSPACE});
    fDriver.Type("there");
    Keys({B_LEFT_ARROW, B_LEFT_ARROW, B_LEFT_ARROW, B_LEFT_ARROW, B_LEFT_ARROW});
    fDriver.Type("big ");
    Idle();
    EXPECT_EQ(Text(), "hello big there");

    Keys({B_HOME, B_DELETE, B_DELETE});
    fDriver.Type("J");
    Keys({B_END});
    fDriver.Type("!");
    Keys({B_ENTER});
    fDriver.Type("\xc3\xa9t\xc3\xa9");
    Keys({B_LEFT_ARROW, B_BACKSPACE});
    Idle();
    EXPECT_EQ(Text(), "Jllo big there!\n\xc3\xa9\xc3\xa9");
    EXPECT_EQ(Selection(), std::make_pair(18, 18));

    // Up goes to the line above, near the column the caret was in (one wide letter in).
    Keys({B_UP_ARROW});
    fDriver.Type("<");
    Idle();
    std::string text = Text();
    size_t mark = text.find('<');
    EXPECT_GE(mark, 1u);
    EXPECT_LE(mark, 3u);
    EXPECT_EQ(text.substr(text.find('\n')), "\n\xc3\xa9\xc3\xa9");
}

TEST_F(TextViewTest, ShiftWithTheArrowsSelectsAndTypingReplaces)
{
    fDriver.Type("one two three");
    Keys({B_HOME});
    Keys({B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW}, B_SHIFT_KEY);
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    fDriver.Type("ONE");
    Idle();
    EXPECT_EQ(Text(), "ONE two three");

    // Shift+End from inside selects to the end; Left then collapses to the start.
    Keys({B_RIGHT_ARROW});
    Keys({B_END}, B_SHIFT_KEY);
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(4, 13));
    Keys({B_LEFT_ARROW});
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    Keys({B_LEFT_ARROW, B_LEFT_ARROW}, B_SHIFT_KEY);
    Keys({B_BACKSPACE});
    Idle();
    EXPECT_EQ(Text(), "ONtwo three");
}

TEST_F(TextViewTest, TheMouseSelectsByDraggingAndByDoubleClicks)
{
    fDriver.Type("alpha beta gamma");
    Idle();
    fDriver.MouseDown(fWindow, PointOf(6));
    fDriver.MouseMoveTo(fWindow, PointOf(9));
    fDriver.MouseMoveTo(fWindow, PointOf(10));
    fDriver.MouseUp(fWindow, PointOf(10));
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(6, 10));

    // Shift-click moves the selection's end.
    fDriver.HoldModifiers(B_SHIFT_KEY);
    fDriver.Click(fWindow, PointOf(16));
    fDriver.HoldModifiers(0);
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(6, 16));

    // A double click takes the whole word.
    BPoint inGamma = PointOf(13);
    fDriver.Click(fWindow, inGamma);
    fDriver.Click(fWindow, inGamma);
    Idle();
    EXPECT_EQ(Selection(), std::make_pair(11, 16));

    // A click into the other view gives it the focus and the keys.
    fDriver.Click(fWindow, BPoint(30, 168));
    fDriver.Type("7");
    Idle();
    EXPECT_EQ(Text(fField), "7");
}

TEST_F(TextViewTest, CutCopyAndPasteGoThroughTheClipboard)
{
    fDriver.Type("cut this, keep that");
    Keys({B_HOME});
    Keys({B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW,
          B_RIGHT_ARROW, B_RIGHT_ARROW},
         B_SHIFT_KEY);
    fDriver.PressKey('x', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(Text(), ", keep that");
    EXPECT_EQ(fDriver.ClipboardText(), "cut this");

    Keys({B_END});
    fDriver.Type(" and ");
    fDriver.PressKey('v', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(Text(), ", keep that and cut this");

    // Select all, copy: the desktop's clipboard has it; text copied elsewhere pastes in.
    fDriver.PressKey('a', B_COMMAND_KEY);
    fDriver.PressKey('c', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(fDriver.ClipboardText(), ", keep that and cut this");
    EXPECT_EQ(Selection(), std::make_pair(0, 24));
    fDriver.SetClipboardText("from the desktop");
    fDriver.PressKey('v', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(Text(), "from the desktop");

    // be_clipboard reads the same text.
    ASSERT_TRUE(be_clipboard->Lock());
    const void* data = nullptr;
    ssize_t length = 0;
    ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &length), B_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(length)),
              "from the desktop");
    be_clipboard->Unlock();
}

TEST_F(TextViewTest, AFieldThatFiltersKeysGetsTheUsualEditingForTheKeysItPasses)
{
    ASSERT_TRUE(fWindow->Lock());
    fField->MakeFocus();
    fWindow->Unlock();
    fDriver.Type("1a2-+.x9e");
    Keys({B_LEFT_ARROW, B_LEFT_ARROW, B_DELETE, B_TAB});
    fDriver.Type("5");
    Keys({B_BACKSPACE});
    fDriver.Type("7");
    Keys({B_ENTER, B_ENTER});
    Idle();
    // The arrows and Delete were dropped, so the caret stayed at the end throughout.
    EXPECT_EQ(Text(fField), "12-.97");
    EXPECT_EQ(fField->enters, 2);

    // The field's limit of 12 bytes holds for typing and for pasting, which does not pass
    // through KeyDown.
    fDriver.Type("123456789");
    Idle();
    EXPECT_EQ(Text(fField), "12-.97123456");
    Keys({B_BACKSPACE, B_BACKSPACE, B_BACKSPACE});
    fDriver.SetClipboardText("abcdef");
    fDriver.PressKey('v', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(Text(fField), "12-.97123abc");
}

TEST_F(TextViewTest, TheSelectionIsDrawnAndTheWholeTextIsShown)
{
    fDriver.Type("start          end");
    Idle();
    ASSERT_TRUE(fWindow->Lock());
    fText->Select(2, 16);
    fWindow->Unlock();
    Idle();
    // Inside the run of selected spaces the highlight shows alone.
    BPoint middle = PointOf(10);
    EXPECT_EQ(fDriver.Pixel(fWindow, middle), kSelection);
    // Left of the text, in the view's inset, nothing is selected.
    BPoint before = PointOf(0);
    EXPECT_EQ(fDriver.Pixel(fWindow, BPoint(before.x - 1, before.y)), kWhite);
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/text-selection.png");
}

TEST_F(TextViewTest, WrappingAndScrollingKeepTheCaretInSight)
{
    std::string words;
    for (int i = 0; i < 20; i++)
        words += "word" + std::to_string(i) + " ";
    ASSERT_TRUE(fWindow->Lock());
    fText->SetText(words.c_str());
    int32 wrapped = fText->CountLines();
    fText->SetWordWrap(false);
    int32 unwrapped = fText->CountLines();
    fText->SetWordWrap(true);
    EXPECT_EQ(fText->TextLength(), static_cast<int32>(words.size()));
    fWindow->Unlock();
    EXPECT_GT(wrapped, 1);
    EXPECT_EQ(unwrapped, 1);

    // Lines typed below the bottom scroll the view, and the caret stays visible.
    for (int i = 0; i < 12; i++)
        Keys({B_ENTER});
    fDriver.Type("bottom");
    Idle();
    ASSERT_TRUE(fWindow->Lock());
    BRect bounds = fText->Bounds();
    float height = 0;
    BPoint caret = fText->PointAt(fText->TextLength(), &height);
    fWindow->Unlock();
    EXPECT_GT(bounds.top, 0);
    EXPECT_TRUE(bounds.Contains(caret));
    EXPECT_TRUE(bounds.Contains(BPoint(caret.x, caret.y + height - 1)));

    // Back to the top with Ctrl+Home.
    Keys({B_HOME}, B_COMMAND_KEY);
    Idle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fText->Bounds().top, 0);
    fWindow->Unlock();
}

TEST_F(TextViewTest, TheProgrammingInterface)
{
    ASSERT_TRUE(fWindow->Lock());
    fText->SetText("Vordane");
    fText->Insert(fText->TextLength(), " started", 8);
    fText->Insert(fText->TextLength(), ", NP=", 5);
    fText->Insert(0, "[", 1, nullptr);
    EXPECT_STREQ(fText->Text(), "[Vordane started, NP=");
    fText->Delete(0, 1);
    fText->Select(8, 15);
    int32 start, end;
    fText->GetSelection(&start, &end);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 15);
    fText->Delete();
    EXPECT_STREQ(fText->Text(), "Vordane , NP=");
    fText->SelectAll();
    fText->GetSelection(&start, &end);
    EXPECT_EQ(end, fText->TextLength());
    fText->SetMaxBytes(4);
    EXPECT_STREQ(fText->Text(), "Vord");
    fText->SetMaxBytes(100);
    EXPECT_EQ(fText->ByteAt(1), 'o');
    char buffer[8];
    fText->GetText(1, 3, buffer);
    EXPECT_STREQ(buffer, "ord");

    BFont font(be_plain_font);
    font.SetSize(20);
    rgb_color red = kRed;
    fText->SetFontAndColor(&font, B_FONT_SIZE, &red);
    BFont got;
    rgb_color color;
    fText->GetFontAndColor(&got, &color);
    EXPECT_EQ(got.Size(), 20);
    EXPECT_EQ(color, kRed);
    EXPECT_GE(fText->LineHeight(0), 20);

    fText->SetAlignment(B_ALIGN_RIGHT);
    EXPECT_GT(fText->PointAt(0).x, 200);
    fText->SetTextRect(BRect(2, 2, 100, 50));
    EXPECT_EQ(fText->TextRect(), BRect(2, 2, 100, 50));
    EXPECT_LT(fText->PointAt(0).x, 100);
    fWindow->Unlock();
}

TEST_F(TextViewTest, ViewsThatAreNotEditableOrSelectable)
{
    ASSERT_TRUE(fWindow->Lock());
    fText->SetText("read only");
    fText->MakeEditable(false);
    EXPECT_FALSE(fText->IsEditable());
    fWindow->Unlock();
    fDriver.Type("xyz");
    Keys({B_BACKSPACE, B_DELETE});
    fDriver.PressKey('a', B_COMMAND_KEY);
    fDriver.PressKey('x', B_COMMAND_KEY);
    Idle();
    // Not editable: nothing changes, but the text can still be selected and copied.
    EXPECT_EQ(Text(), "read only");
    EXPECT_EQ(fDriver.ClipboardText(), "read only");

    ASSERT_TRUE(fWindow->Lock());
    fText->MakeSelectable(false);
    fText->Select(0, 0);
    fWindow->Unlock();
    fDriver.MouseDown(fWindow, PointOf(0));
    fDriver.MouseMoveTo(fWindow, PointOf(5));
    fDriver.MouseUp(fWindow, PointOf(5));
    Idle();
    EXPECT_EQ(Selection().first, Selection().second);
}
