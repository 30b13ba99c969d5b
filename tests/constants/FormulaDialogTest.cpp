// The "Formula..." dialog as a user meets it: a one-line field that scrolls and takes formulas
// as long as the parser does, a label and a note on the window's grey, Escape and Ctrl+W to
// cancel, a title naming its window, and a second dialog beside the first rather than over it.

#include "../support/CloseKeys.h"
#include "../support/ImageWindows.h"

#include "constants/FormulaDialog.h"
#include "core/FormulaParser.h"
#include "kit/interface/Button.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"

#include <string>

using namespace image_test;

namespace {

constexpr const char* kFormulaItem = "Formula\u2026";

bool NoDialogOpen(VordaneSession& s)
{
    return s.driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (dynamic_cast<FormulaDialog*>(be_app->WindowAt(i)) != nullptr)
                return false;
        }
        return true;
    });
}

FormulaDialog* Open(VordaneSession& s, BWindow* window)
{
    EXPECT_TRUE(ChooseMenu(s, window, {"Transform", kFormulaItem}));
    FormulaDialog* dialog = FindFormulaDialog(s, window);
    if (dialog != nullptr) {
        EXPECT_TRUE(s.driver.WaitFor([&] { return s.driver.IsOnScreen(dialog); }));
    }
    s.Idle();
    return dialog;
}

// A valid formula of `length` characters: a sum of z over whole numbers, padded with spaces.
std::string LongFormula(size_t length)
{
    std::string text = "z";
    for (int k = 2; text.size() + 8 < length; k++)
        text += " + z/" + std::to_string(k);
    text.resize(length, ' ');
    return text;
}

struct Field {
    int32 lines;
    float scrolled;
    bool caretInSight;
    int32 length;
    std::string problem;
};

Field Look(FormulaDialog* dialog)
{
    Field field{};
    if (!dialog->Lock())
        return field;
    const BRect bounds = dialog->field->Bounds();
    const BPoint caret = dialog->field->PointAt(dialog->field->TextLength());
    field = {dialog->field->CountLines(), bounds.left,
             caret.x >= bounds.left && caret.x <= bounds.right, dialog->field->TextLength(),
             dialog->problem->Text()};
    dialog->Unlock();
    return field;
}

} // namespace

TEST(FormulaDialog, TheFieldIsOneLineThatTakesFormulasAsLongAsTheParserDoes)
{
    VordaneSession::Run([](VordaneSession& s) {
        // A formula past the 200th column, typed: one line, scrolled to the caret, and mapped.
        const std::string typed = LongFormula(279);
        const FormulaParser::Result parsed = FormulaParser::Parse(typed);
        ASSERT_TRUE(parsed.ok) << parsed.message;
        FormulaDialog* dialog = Open(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        s.driver.Activate(dialog);
        ASSERT_TRUE(dialog->Lock());
        dialog->field->SelectAll();
        dialog->Unlock();
        s.driver.Type(typed.c_str());
        s.Idle();
        const Field editing = Look(dialog);
        EXPECT_EQ(editing.length, static_cast<int32>(typed.size()));
        EXPECT_EQ(editing.lines, 1);
        EXPECT_GT(editing.scrolled, 0) << "the field scrolls sideways";
        EXPECT_TRUE(editing.caretInSight);
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "OK"));
        EXPECT_NE(FindImage(s, parsed.formula.Title(1).c_str()), nullptr);
        EXPECT_TRUE(NoDialogOpen(s));

        // One character more than the parser takes, pasted: the field keeps it all, and OK
        // refuses it with the limit.
        const std::string tooLong = LongFormula(FormulaParser::kMaxCharacters + 1);
        dialog = Open(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        // The long formula comes back on a button that shows an excerpt of it, whole.
        ASSERT_TRUE(dialog->Lock());
        auto* recent = dynamic_cast<BButton*>(dialog->FindView("recent"));
        EXPECT_NE(recent, nullptr);
        if (recent != nullptr) {
            EXPECT_EQ(std::string(recent->Label()), FormulaParser::Excerpt(typed));
            EXPECT_LT(recent->StringWidth(recent->Label()), recent->Bounds().Width() - 8);
        }
        dialog->Unlock();
        s.driver.Activate(dialog);
        s.driver.SetClipboardText(tooLong);
        ASSERT_TRUE(dialog->Lock());
        dialog->field->SelectAll();
        dialog->Unlock();
        s.driver.PressKey('v', B_COMMAND_KEY);
        s.Idle();
        EXPECT_EQ(Look(dialog).length, static_cast<int32>(tooLong.size()));
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "OK"));
        s.Idle();
        const std::string problem = Look(dialog).problem;
        EXPECT_NE(problem.find(std::to_string(FormulaParser::kMaxCharacters) + " characters"),
                  std::string::npos)
            << problem;
        EXPECT_EQ(Look(dialog).lines, 1);
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(NoDialogOpen(s));
    });
}

TEST(FormulaDialog, ItsLabelAndNoteLieOnTheWindowAndSayWhatCanBeTyped)
{
    VordaneSession::Run([](VordaneSession& s) {
        FormulaDialog* dialog = Open(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->Lock());
        const BRect bounds = dialog->Bounds();
        struct Line {
            std::string name, text;
            BRect frame;
            float width;
        };
        std::vector<Line> lines;
        for (const char* name : {"label", "note", "functions"}) {
            auto* view = dynamic_cast<BStringView*>(dialog->FindView(name));
            ASSERT_NE(view, nullptr) << name;
            lines.push_back({name, view->Text(), view->Frame(), view->StringWidth(view->Text())});
        }
        const BRect field = dialog->field->Frame();
        dialog->Unlock();

        // Beside each line's text, and in the margin left of it, the window's own grey: no
        // white strip sets a label apart as if it were a field.
        const rgb_color window = s.driver.Pixel(dialog, BPoint(4, bounds.bottom / 2));
        EXPECT_NE(window, make_color(255, 255, 255));
        for (const Line& line : lines) {
            SCOPED_TRACE(line.name);
            EXPECT_LE(line.width, line.frame.Width()) << "the whole line shows";
            const BPoint after(line.frame.left + line.width + 4, line.frame.top + 2);
            EXPECT_EQ(s.driver.Pixel(dialog, after), window);
        }
        // The field alone is white.
        EXPECT_EQ(s.driver.Pixel(dialog, BPoint(field.right - 3, field.top + 3)),
                  make_color(255, 255, 255));

        const std::string note = lines[1].text + " " + lines[2].text;
        for (const char* part : {"^", "2z", "a b c d", " i,", "pi", " e,", "sqrt", "exp", "log",
                                 "sin", "atanh", "conj"})
            EXPECT_NE(note.find(part), std::string::npos) << part << " in " << note;
    });
}

TEST(FormulaDialog, EscapeAndCtrlWCancelIt)
{
    VordaneSession::Run([](VordaneSession& s) {
        for (const CloseKey& way : kCloseKeys) {
            SCOPED_TRACE(way.name);
            FormulaDialog* dialog = Open(s, s.domainWindow);
            ASSERT_NE(dialog, nullptr);
            s.driver.Activate(dialog);
            s.Idle();
            s.driver.Type("z^2");
            s.driver.PressKey(way.byte, way.modifiers);
            EXPECT_TRUE(NoDialogOpen(s));
            EXPECT_EQ(FindImage(s, "1: W = Z^2", 200000), nullptr) << "nothing is mapped";
        }
    });
}

TEST(FormulaDialog, EachNamesItsWindowAndASecondOpensClearOfTheFirst)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* first = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(first, nullptr);
        VordaneWindow* second = MapImage(s, first, "w --> w^2", "2: W-->W^2");
        ASSERT_NE(second, nullptr);

        FormulaDialog* ofDomain = Open(s, s.domainWindow);
        ASSERT_NE(ofDomain, nullptr);
        EXPECT_EQ(s.driver.FindWindow("Formula for Vordane, Z-plane", 0), ofDomain);
        FormulaDialog* ofImage = Open(s, second);
        ASSERT_NE(ofImage, nullptr);
        EXPECT_EQ(s.driver.FindWindow("Formula for 2: W-->W^2", 0), ofImage);
        FormulaDialog* third = Open(s, first);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(s.driver.FindWindow("Formula for 1: W = sqrt(Z)", 0), third);

        // No two cover each other, with room between them for the desktop's frames.
        const BRect frames[] = {s.Frame(ofDomain), s.Frame(ofImage), s.Frame(third)};
        for (int i = 0; i < 3; i++) {
            for (int j = i + 1; j < 3; j++) {
                BRect padded = frames[i];
                padded.InsetBy(-8, -24);
                EXPECT_FALSE(padded.Intersects(frames[j])) << i << " and " << j;
            }
        }

        // Each maps for its own window: the image's dialog takes w.
        EnterFormula(s, ofImage, "w + 1");
        EXPECT_NE(FindImage(s, "3: W-->W + 1"), nullptr);
        for (FormulaDialog* dialog : {ofDomain, third})
            ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(NoDialogOpen(s));
    });
}

// On a screen of 640 x 512 units (1280 x 1024 at scale 2) the dialog still opens wholly on it.
TEST(FormulaDialog, OnASmallScreenItOpensOnTheScreen)
{
    VordaneSession::Run(
        [](VordaneSession& s) {
            FormulaDialog* dialog = Open(s, s.domainWindow);
            ASSERT_NE(dialog, nullptr);
            const BRect frame = s.Frame(dialog);
            const BRect screen = BScreen().Frame();
            EXPECT_TRUE(screen.Contains(frame))
                << frame.left << ", " << frame.top << " - " << frame.right << ", " << frame.bottom;
            ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
            EXPECT_TRUE(NoDialogOpen(s));
        },
        640, 512);
}
