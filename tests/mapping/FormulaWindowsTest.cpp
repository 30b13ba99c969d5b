// "Formula..." as a user reaches it: the dialog from either window's Transform menu or Ctrl+F,
// its errors by column, the image it opens with its title and log entries, the refusal of a
// formula defined nowhere, and the last formulas offered again.

#include "../support/ImageWindows.h"

#include "common/KitGeometry.h"
#include "constants/FormulaDialog.h"
#include "core/DomainLines.h"
#include "core/FormulaParser.h"
#include "core/FormulaWalk.h"
#include "core/ImageMapping.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"

#include "kit/display/Display.h"

using namespace image_test;

namespace {

constexpr const char* kFormulaItem = "Formula\u2026";

bool DialogsGone(VordaneSession& s);

// Opens the dialog from a window's Transform menu, once the last one has closed.
FormulaDialog* OpenDialog(VordaneSession& s, BWindow* window)
{
    EXPECT_TRUE(DialogsGone(s));
    EXPECT_TRUE(ChooseMenu(s, window, {"Transform", kFormulaItem}));
    return FindFormulaDialog(s, window);
}

// Whether every formula dialog has closed. A closed dialog's address may be taken at once by
// the image window it led to, so it is looked for by kind, not by pointer.
bool DialogsGone(VordaneSession& s)
{
    return s.driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (dynamic_cast<FormulaDialog*>(be_app->WindowAt(i)) != nullptr)
                return false;
        }
        return true;
    });
}

std::string Problem(FormulaDialog* dialog)
{
    if (!dialog->Lock())
        return "";
    const std::string text = dialog->problem->Text();
    dialog->Unlock();
    return text;
}

} // namespace

TEST(FormulaWindows, DialogMapsTheDomainAndImagesByAFormula)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Ctrl+F in the domain window opens the dialog.
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.PressKey('f', B_COMMAND_KEY);
        FormulaDialog* dialog = FindFormulaDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);

        // A formula that does not parse stays in the dialog with its reason and column.
        // The character it names is shown whole, in the window as in the renderer.
        const struct {
            const char* typed;
            const char* problem;
        } refused[] = {
            {"sinn(z)", "unknown function 'sinn' at column 1"},
            {"z\xc2\xb2 + 1", "unexpected '\xc2\xb2' at column 2"},
        };
        for (const auto& c : refused) {
            EnterFormula(s, dialog, c.typed);
            EXPECT_EQ(Problem(dialog), c.problem);
        }

        EXPECT_EQ(FindImage(s, "1: W = sinn(Z)", 300000), nullptr);

        const std::string before = s.LogText();
        EnterFormula(s, dialog, "sin(z)^2 + c/z");
        VordaneWindow* image = FindImage(s, "1: W = sin(Z)^2 + c/Z");
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(DialogsGone(s));
        s.Idle();
        const Record record = ReadRecord(image);
        EXPECT_EQ(record.iteration, 1);
        EXPECT_EQ(record.copies, 1);
        const std::string logged = s.LogText().substr(before.size());
        EXPECT_NE(logged.find(", NP=1 nC=1 copies=1 sheets=1 N=" +
                              std::to_string(record.points.size() - 1)),
                  std::string::npos)
            << logged;

        // The image window's menu offers it too, in w; the square root has two sheets.
        dialog = OpenDialog(s, image);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->Lock());
        EXPECT_EQ(std::string(dialog->field->Text()), "sin(z)^2 + c/z")
            << "the last formula is offered again";
        dialog->Unlock();
        EnterFormula(s, dialog, "sqrt(w)");
        VordaneWindow* again = FindImage(s, "2: W-->sqrt(W)");
        ASSERT_NE(again, nullptr);
        s.Idle();
        EXPECT_EQ(ReadRecord(again).copies, 2);
        EXPECT_EQ(ReadRecord(again).iteration, 2);

        // A catalogue map takes a formula's image like any other.
        EXPECT_NE(MapImage(s, again, "w --> w^2", "3: W-->W^2"), nullptr);

        // The logarithm has more sheets than are drawn: the log says the limit.
        dialog = OpenDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        const std::string beforeLog = s.LogText();
        EnterFormula(s, dialog, "log z");
        ASSERT_NE(FindImage(s, "1: W = log Z"), nullptr);
        s.Idle();
        EXPECT_NE(s.LogText().substr(beforeLog.size()).find(" sheets=12 (limit 12)"),
                  std::string::npos);

        // Every logarithm of exp(log z) gives z again: one sheet, and no limit to say.
        dialog = OpenDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        const std::string beforeOne = s.LogText();
        EnterFormula(s, dialog, "exp(log z)");
        VordaneWindow* one = FindImage(s, "1: W = exp(log Z)");
        ASSERT_NE(one, nullptr);
        s.Idle();
        EXPECT_EQ(ReadRecord(one).copies, 1);
        const std::string loggedOne = s.LogText().substr(beforeOne.size());
        EXPECT_NE(loggedOne.find(" copies=1 sheets=1 N="), std::string::npos) << loggedOne;
        EXPECT_EQ(loggedOne.find("limit"), std::string::npos) << loggedOne;
    });
}

TEST(FormulaWindows, AFormulaDefinedNowhereIsRefusedAndTheLastOnesComeBack)
{
    VordaneSession::Run([](VordaneSession& s) {
        for (const char* formula : {"z^3", "log(0 z)"}) {
            FormulaDialog* dialog = OpenDialog(s, s.domainWindow);
            ASSERT_NE(dialog, nullptr);
            EnterFormula(s, dialog, formula);
            if (std::string(formula) == "z^3") {
                ASSERT_NE(FindImage(s, "1: W = Z^3"), nullptr);
                continue;
            }
            EXPECT_EQ(AnswerAlert(s, "undefined"),
                      "The formula is undefined everywhere on the domain");
        }
        EXPECT_EQ(FindImage(s, "1: W = log(0 Z)", 300000), nullptr);

        // Both formulas are offered again, newest first, and a button puts one back.
        FormulaDialog* dialog = OpenDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        const std::vector<std::string> recent = FormulaDialog::Recent();
        ASSERT_GE(recent.size(), 2u);
        EXPECT_EQ(recent[0], "log(0 z)");
        EXPECT_EQ(recent[1], "z^3");
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "z^3"));
        s.Idle();
        ASSERT_TRUE(dialog->Lock());
        EXPECT_EQ(std::string(dialog->field->Text()), "z^3");
        dialog->Unlock();
        ASSERT_TRUE(s.widgets.ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(DialogsGone(s));
    });
}

// With "Follow Domain" on, a formula's image and an image of it by a formula map again as the
// domain moves, each equal to a fresh mapping of the final domain by the same formulas.
TEST(FormulaWindows, FormulaImagesFollowTheDomain)
{
    VordaneSession::Run([](VordaneSession& s) {
        FormulaDialog* dialog = OpenDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        EnterFormula(s, dialog, "z^2 + c/z");
        VordaneWindow* first = FindImage(s, "1: W = Z^2 + c/Z");
        ASSERT_NE(first, nullptr);
        dialog = OpenDialog(s, first);
        ASSERT_NE(dialog, nullptr);
        EnterFormula(s, dialog, "sqrt(w)");
        VordaneWindow* second = FindImage(s, "2: W-->sqrt(W)");
        ASSERT_NE(second, nullptr);
        s.Idle();
        const Record before = ReadRecord(second);

        s.Choose({"Misc", "Follow Domain"});
        s.Keys({B_LEFT_ARROW, B_LEFT_ARROW, B_DOWN_ARROW});

        const VordaneSession::Model model = s.DomainModel();
        const DomainShape domain = model.shape;
        ASSERT_TRUE(s.app->dataWindow->Lock());
        const TransformEvaluator constants = s.app->dataWindow->constants;
        s.app->dataWindow->Unlock();
        const Record shownFirst = ReadRecord(first);
        const Record shownSecond = ReadRecord(second);
        MappedImage one =
            ::MapDomain(domain, constants, MapChoice(FormulaParser::Parse("z^2 + c/z").formula),
                        FromKit(shownFirst.origin), shownFirst.pixelsPerUnit);
        ASSERT_TRUE(one.Mapped());
        MappedImage two =
            ::MapImage(*one.record, constants, MapChoice(FormulaParser::Parse("sqrt(w)").formula),
                       FromKit(shownSecond.origin), shownSecond.pixelsPerUnit);
        ASSERT_TRUE(two.Mapped());
        EXPECT_TRUE(FromKit(shownFirst.points) ==
                    std::vector<PlanePoint>(one.record->outlinePoints,
                                            one.record->outlinePoints + one.record->outlineCount));
        EXPECT_TRUE(FromKit(shownSecond.points) ==
                    std::vector<PlanePoint>(two.record->outlinePoints,
                                            two.record->outlinePoints + two.record->outlineCount));
        EXPECT_FALSE(shownSecond.points == before.points);
        EXPECT_EQ(shownSecond.copies, two.record->copies);
        EXPECT_EQ(FindImage(s, "2: W-->sqrt(W)", 0), second);
    });
}

namespace {

// The lines of an image window's principal sheet and of each further sheet.
std::vector<size_t> SheetLines(VordaneWindow* window)
{
    std::vector<size_t> counts;
    if (!window->Lock())
        return counts;
    counts.push_back(window->view->Image().lines.lines.size());
    for (const auto& sheet : window->view->Image().sheets)
        counts.push_back(sheet->lines.lines.size());
    window->Unlock();
    return counts;
}

// The pixels left and right of column `x` where two frames of one window differ.
void CountDiffering(const DisplayFrame& a, const DisplayFrame& b, int32 x, int* left, int* right)
{
    *left = 0;
    *right = 0;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int32 row = 0; row < a.height; row++) {
        for (int32 column = 0; column < a.width; column++) {
            if (a.PixelAt(column, row) != b.PixelAt(column, row))
                ++*(column < x ? left : right);
        }
    }
}

} // namespace

TEST(FormulaWindows, AFormulasImageCarriesTheLinesOnEverySheetAndKeepsThemAsItFollows)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Choose({"Misc", "Grid Lines"});
        FormulaDialog* dialog = OpenDialog(s, s.domainWindow);
        ASSERT_NE(dialog, nullptr);
        EnterFormula(s, dialog, "sqrt(z)");
        VordaneWindow* image = FindImage(s, "1: W = sqrt(Z)");
        ASSERT_NE(image, nullptr);
        s.Idle();
        const size_t lines = 2 * DomainLines::kStart;
        EXPECT_EQ(SheetLines(image), std::vector<size_t>({lines, lines}));

        // The principal sheet lies right of 0 (pixel 225), the other one left of it: the
        // image's own item hides and shows the lines of both.
        DisplayFrame shown;
        ASSERT_TRUE(s.driver.ReadFrame(image, &shown));
        ASSERT_TRUE(ChooseMenu(s, image, {"Misc", "Grid Lines"}));
        s.Idle();
        DisplayFrame hidden;
        ASSERT_TRUE(s.driver.ReadFrame(image, &hidden));
        int left = 0;
        int right = 0;
        CountDiffering(shown, hidden, 225, &left, &right);
        EXPECT_GT(left, 100);
        EXPECT_GT(right, 100);

        // Following the domain maps the lines again on both sheets.
        s.Choose({"Misc", "Follow Domain"});
        const Record before = ReadRecord(image);
        s.Keys({B_LEFT_ARROW, B_DOWN_ARROW});
        EXPECT_FALSE(ReadRecord(image).points == before.points);
        EXPECT_EQ(SheetLines(image), std::vector<size_t>({lines, lines}));
    });
}
