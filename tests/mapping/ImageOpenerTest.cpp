// Every way of opening an image goes through one opener: from the domain window or from an
// image window, by a catalogue map or by a formula, the new window takes over the same
// choices of the window it is mapped from, opens at the same next place and writes the same
// kinds of title and log entries.

#include "../support/ImageWindows.h"

#include "app/VordaneApplication.h"
#include "constants/FormulaDialog.h"

#include "kit/interface/MenuItem.h"

#include <string>

using namespace image_test;

namespace {

enum class From { kDomain, kImage };
enum class By { kCatalogue, kFormula };

struct Row {
    From from;
    By by;
    // The menu item or the formula, and the title of the images it opens: the catalogue's
    // exp and the formula exp(z) are titled alike.
    const char* map;
    const char* title;
};

// The first image window, mapped from the domain, from which the image rows map again.
constexpr const char* kFirstLabel = "z --> sqrt(z)";
constexpr const char* kFirstTitle = "1: W = sqrt(Z)";

struct Taken {
    bool axes = false;
    bool printPalette = false;
    bool linesShown = false;
    int32 linesPerFamily = 0;
    size_t lineCount = 0;
    bool gridLinesMarked = false;
    BRect frame;
};

Taken TakenBy(VordaneWindow* window)
{
    Taken taken;
    EXPECT_TRUE(window->Lock());
    const VordaneView* view = window->view;
    taken.axes = view->pictureChoices.axes;
    taken.printPalette = view->pictureChoices.printPalette;
    taken.linesShown = view->Image().lines.shown && !view->Image().lines.Empty();
    taken.linesPerFamily = view->Image().lines.perFamily;
    taken.lineCount = view->Image().lines.lines.size();
    const BMenuItem* item = view->miscMenu->FindItem("Grid Lines");
    taken.gridLinesMarked = item != nullptr && item->IsMarked();
    taken.frame = window->Frame();
    window->Unlock();
    return taken;
}

// Maps from `source` by the row's map and answers the window it opens.
VordaneWindow* Open(VordaneSession& s, BWindow* source, const Row& row, const char* title)
{
    if (row.by == By::kCatalogue) {
        EXPECT_TRUE(ChooseMenu(s, source, {"Transform", row.map}));
    } else {
        // The dialog of the last formula has gone before the next one opens.
        EXPECT_TRUE(s.driver.WaitFor([] {
            for (int32 i = 0; i < be_app->CountWindows(); i++) {
                if (dynamic_cast<FormulaDialog*>(be_app->WindowAt(i)) != nullptr)
                    return false;
            }
            return true;
        }));
        EXPECT_TRUE(ChooseMenu(s, source, {"Transform", "Formula\u2026"}));
        FormulaDialog* dialog = FindFormulaDialog(s, source);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return nullptr;
        EnterFormula(s, dialog, row.map);
    }
    return FindImage(s, title);
}

// The image window of that title other than `other`.
VordaneWindow* Newest(VordaneSession& s, const char* title, const VordaneWindow* other)
{
    VordaneWindow* found = nullptr;
    s.driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            auto* window = dynamic_cast<VordaneWindow*>(be_app->WindowAt(i));
            if (window != nullptr && window != other && window->Title() == std::string(title))
                found = window;
        }
        return found != nullptr;
    });
    return found;
}

// Whether the log text holds every entry in order after `from`.
bool LogsInOrder(const std::string& log, size_t from, std::initializer_list<const char*> entries)
{
    size_t at = from;
    for (const char* entry : entries) {
        at = log.find(entry, at);
        if (at == std::string::npos)
            return false;
        at += std::string(entry).size();
    }
    return true;
}

} // namespace

TEST(ImageOpener, EveryWayOfMappingTakesOverTheSameChoicesAndPlaces)
{
    const Row rows[] = {
        {From::kDomain, By::kCatalogue, "z --> exp(z)", "1: W = exp(Z)"},
        {From::kDomain, By::kFormula, "exp(z)", "1: W = exp(Z)"},
        {From::kImage, By::kCatalogue, "w --> exp(w)", "2: W-->exp(W)"},
        {From::kImage, By::kFormula, "exp(w)", "2: W-->exp(W)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map);
        VordaneSession::Run([&](VordaneSession& s) {
            // The domain shows 4 lines of each family and its pictures have axes on paper.
            for (const char* item : {"Grid Lines", "Fewer Lines", "Axes", "Print Palette"})
                s.Choose({"Misc", item});
            BWindow* source = s.domainWindow;
            if (row.from == From::kImage) {
                VordaneWindow* first = MapDomain(s, kFirstLabel, kFirstTitle);
                ASSERT_NE(first, nullptr);
                source = first;
            }
            const BRect sourceFrame = s.Frame(source);

            const std::string before = s.LogText();
            VordaneWindow* image = Open(s, source, row, row.title);
            ASSERT_NE(image, nullptr);
            const Taken taken = TakenBy(image);
            EXPECT_TRUE(taken.axes);
            EXPECT_TRUE(taken.printPalette);
            EXPECT_TRUE(taken.linesShown);
            // An image of the domain maps 4 lines of each family; a further image maps the
            // lines its source carries.
            if (row.from == From::kDomain)
                EXPECT_EQ(taken.linesPerFamily, 4);
            else
                EXPECT_EQ(taken.lineCount, TakenBy(static_cast<VordaneWindow*>(source)).lineCount);
            EXPECT_GT(taken.lineCount, 0u);
            EXPECT_TRUE(taken.gridLinesMarked);

            // Its log entries: the plan, the sheets of a formula, the samples of an image of
            // the domain.
            const std::string log = s.LogText();
            EXPECT_TRUE(LogsInOrder(log, before.size(), {", NP=", " nC=", " copies="})) << log;
            EXPECT_EQ(log.find(" sheets=", before.size()) != std::string::npos,
                      row.by == By::kFormula);
            EXPECT_EQ(log.find(" N=", before.size()) != std::string::npos,
                      row.from == From::kDomain);

            // A second image of the same source: the domain's images cascade a step from the
            // newest still open; an image's open 60 right of and 20 below it.
            const int32 windows = be_app->CountWindows();
            VordaneWindow* second = Open(s, source, row, row.title);
            ASSERT_TRUE(s.driver.WaitFor([&] { return be_app->CountWindows() > windows; }));
            second = Newest(s, row.title, image);
            ASSERT_NE(second, nullptr);
            const BRect secondFrame = TakenBy(second).frame;
            if (row.from == From::kDomain) {
                EXPECT_EQ(secondFrame.left - taken.frame.left, WindowCascade::kStep);
                EXPECT_EQ(secondFrame.top - taken.frame.top, WindowCascade::kStep);
            } else {
                EXPECT_EQ(taken.frame.left - sourceFrame.left, 60);
                EXPECT_EQ(taken.frame.top - sourceFrame.top, 20);
                EXPECT_EQ(secondFrame, taken.frame);
            }
        });
    }
}
