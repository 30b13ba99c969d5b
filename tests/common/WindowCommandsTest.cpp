// The plane windows' commands, row by row of their one table, in the domain window and in an
// image window: every row's item stands in the menu it names with its label and shortcut,
// choosing it (by the menu, and by its key when it has one) does what the command does, and a
// checked item's mark follows its state however the state changes.

#include "../support/ImageWindows.h"

#include "common/MessageCodes.h"
#include "common/PlaneMenus.h"
#include "common/WindowCommands.h"
#include "core/DomainLines.h"
#include "core/TransformCatalogue.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/MenuBar.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace image_test;

namespace {

constexpr const char* kImageTitle = "1: W = exp(Z)";

// What choosing a command does, as the user sees it.
enum class Effect {
    kToggles, // flips a state: `read` answers 0 or 1, and a checked item's mark shows it
    kDoubles, // doubles the number `read` answers
    kHalves,  // halves it
    kShows,   // shows the window titled `shows`
    kNothing, // changes nothing that shows
    kEnds,    // ends the program
};

struct Case {
    uint32 code;
    Effect effect;
    // The state the command changes, read with the window locked from its view's own fields.
    int (*read)(BWindow* window) = nullptr;
    // A title that ends in a space goes on with the title of the window it was chosen in.
    const char* shows = nullptr;
};

// The choices as the windows' views hold them, read past the commands' own accessors.
struct Held {
    bool axes = false;
    bool printPalette = false;
    bool gridLines = false;
    int32 gridLineCount = 0;
    bool followDomain = false;
    bool rectangle = true;
};

Held HeldBy(BWindow* window)
{
    Held held;
    if (auto* domain = dynamic_cast<MathWindow*>(window)) {
        const MathView* view = domain->domainView;
        held = {view->pictureChoices.axes, view->pictureChoices.printPalette,
                view->gridLinesShown,      view->gridLineCount,
                view->IsFollowing(),       view->Shape().isRectangle};
    } else if (auto* image = dynamic_cast<VordaneWindow*>(window)) {
        const VordaneView* view = image->view;
        held = {view->pictureChoices.axes, view->pictureChoices.printPalette,
                view->Image().lines.shown};
    }
    return held;
}

template <bool Held::*field> int Flag(BWindow* window)
{
    return HeldBy(window).*field ? 1 : 0;
}

int LineCount(BWindow* window)
{
    return HeldBy(window).gridLineCount;
}

// One row for every command of the table; a command without one fails the table test.
const Case kCases[] = {
    {kNewCommand, Effect::kNothing},
    {kOpenCommand, Effect::kShows, nullptr, "Open"},
    {kQuitCommand, Effect::kEnds},
    {kFormulaCommand, Effect::kShows, nullptr, "Formula for "},
    {kShapeCommand, Effect::kToggles, Flag<&Held::rectangle>},
    {kZoomLabelCommand, Effect::kNothing},
    {kFollowDomainCommand, Effect::kToggles, Flag<&Held::followDomain>},
    {kGridLinesCommand, Effect::kToggles, Flag<&Held::gridLines>},
    {kMoreLinesCommand, Effect::kDoubles, LineCount},
    {kFewerLinesCommand, Effect::kHalves, LineCount},
    {kAxesCommand, Effect::kToggles, Flag<&Held::axes>},
    {kPrintPaletteCommand, Effect::kToggles, Flag<&Held::printPalette>},
    {kSavePictureCommand, Effect::kShows, nullptr, "Save"},
    {kShowDataCommand, Effect::kShows, nullptr, VordaneSession::kDataTitle},
    {kShowDebugCommand, Effect::kShows, nullptr, VordaneSession::kLogTitle},
    {kKeysHelpCommand, Effect::kShows, nullptr, "Keys and Mouse"},
    {kAboutCommand, Effect::kShows, nullptr, "About Vordane"},
};

const Case* CaseOf(uint32 code)
{
    for (const Case& c : kCases) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

struct PlaneWindow {
    BWindow* window;
    uint32 kind;
};

// The domain window and an image window mapped from it while it showed its coordinate lines,
// so that the image's "Grid Lines" can be chosen.
std::vector<PlaneWindow> OpenPlaneWindows(VordaneSession& s)
{
    EXPECT_TRUE(ChooseMenu(s, s.domainWindow, {"Misc", "Grid Lines"}));
    VordaneWindow* image = MapDomain(s, "z --> exp(z)", kImageTitle);
    EXPECT_TRUE(ChooseMenu(s, s.domainWindow, {"Misc", "Grid Lines"}));
    if (image == nullptr)
        return {{s.domainWindow, kDomainWindow}};
    return {{s.domainWindow, kDomainWindow}, {image, kImageWindow}};
}

BMenu* MenuNamed(BMenuBar* bar, const char* name)
{
    for (int32 i = 0; i < bar->CountItems(); i++) {
        if (std::strcmp(bar->ItemAt(i)->Label(), name) == 0)
            return bar->SubmenuAt(i);
    }
    return nullptr;
}

int32 IndexOfLabel(BMenu* menu, const char* label)
{
    for (int32 i = 0; i < menu->CountItems(); i++) {
        if (std::strcmp(menu->ItemAt(i)->Label(), label) == 0)
            return i;
    }
    return -1;
}

int Read(BWindow* window, const Case& c)
{
    if (!window->Lock())
        return -1;
    const int value = c.read(window);
    window->Unlock();
    return value;
}

struct Mark {
    bool found = false;
    bool marked = false;
};

Mark MarkOf(VordaneSession& s, BWindow* window, uint32 code)
{
    Mark mark;
    if (!window->Lock())
        return mark;
    if (BMenuItem* item = s.widgets.MenuBarOf(window)->FindItem(code))
        mark = {true, item->IsMarked()};
    window->Unlock();
    return mark;
}

// The windows on the screen with that title: panels of different windows share one.
int CountShown(const char* title)
{
    int count = 0;
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window->Lock()) {
            count += !window->IsHidden() && std::strcmp(window->Title(), title) == 0;
            window->Unlock();
        }
    }
    return count;
}

void CloseShown(VordaneSession& s, const char* title)
{
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        BWindow* window = be_app->WindowAt(i);
        bool match = false;
        if (window->Lock()) {
            match = !window->IsHidden() && std::strcmp(window->Title(), title) == 0;
            window->Unlock();
        }
        if (match)
            s.driver.Close(window);
    }
    EXPECT_TRUE(s.driver.WaitFor([&] { return CountShown(title) == 0; })) << title;
    s.Idle();
}

// Everything of a window that a command might change, for the commands that change nothing.
std::string Fingerprint(BWindow* window)
{
    std::string text;
    if (window->Lock()) {
        const Held held = HeldBy(window);
        text = std::to_string(held.axes) + std::to_string(held.printPalette) +
               std::to_string(held.gridLines) + std::to_string(held.gridLineCount) +
               std::to_string(held.followDomain) + std::to_string(held.rectangle);
        window->Unlock();
    }
    return text + " " + std::to_string(be_app->CountWindows());
}

// The label the item of `row` shows now: its owner may have relabelled it.
std::string LabelNow(VordaneSession& s, BWindow* window, const WindowCommand& row)
{
    std::string label = row.label;
    if (window->Lock()) {
        if (BMenuItem* item = s.widgets.MenuBarOf(window)->FindItem(row.code))
            label = item->Label();
        window->Unlock();
    }
    return label;
}

// Chooses the command of `row` in `window` by its menu item, or by its shortcut key. With
// `settle` false nothing waits for the windows to be idle, since the command ends them.
void Invoke(VordaneSession& s, BWindow* window, const WindowCommand& row, bool byKey,
            bool settle = true)
{
    if (byKey) {
        s.driver.Activate(window);
        s.Idle();
        s.driver.PressKey(static_cast<uint32>(std::tolower(row.shortcut)), B_COMMAND_KEY);
    } else {
        const std::string label = LabelNow(s, window, row);
        EXPECT_TRUE(ChooseMenu(s, window, {row.menu, label}, settle)) << label;
    }
    if (settle)
        s.Idle();
}

// Chooses the command once and checks what it did.
void ExpectEffect(VordaneSession& s, BWindow* window, const WindowCommand& row, const Case& c,
                  bool byKey)
{
    SCOPED_TRACE(byKey ? "by its key" : "by its menu item");
    switch (c.effect) {
    case Effect::kToggles:
    case Effect::kDoubles:
    case Effect::kHalves: {
        const int before = Read(window, c);
        Invoke(s, window, row, byKey);
        const int after = Read(window, c);
        const int expected = c.effect == Effect::kToggles   ? 1 - before
                             : c.effect == Effect::kDoubles ? 2 * before
                                                            : before / 2;
        EXPECT_EQ(after, expected);
        if (row.marked != nullptr) {
            const Mark mark = MarkOf(s, window, row.code);
            EXPECT_TRUE(mark.found);
            EXPECT_EQ(mark.marked, after == 1) << "the mark follows the state";
        }
        break;
    }
    case Effect::kShows: {
        std::string shows = c.shows;
        if (shows.back() == ' ' && window->Lock()) {
            shows += window->Title();
            window->Unlock();
        }
        CloseShown(s, shows.c_str());
        Invoke(s, window, row, byKey);
        EXPECT_TRUE(s.driver.WaitFor([&] { return CountShown(shows.c_str()) == 1; })) << shows;
        CloseShown(s, shows.c_str());
        break;
    }
    case Effect::kNothing: {
        const std::string before = Fingerprint(window);
        Invoke(s, window, row, byKey);
        EXPECT_EQ(Fingerprint(window), before);
        break;
    }
    case Effect::kEnds:
        break;
    }
}

// Turns the checked state of `row` in `window` by its handler called directly, with no message
// and no item involved, and checks that the menu shows the new state once it is opened.
void ExpectMarkFollowsTheState(VordaneSession& s, BWindow* window, const WindowCommand& row,
                               const Case& c)
{
    ASSERT_TRUE(window->Lock());
    auto* host = dynamic_cast<CommandHost*>(window);
    ASSERT_NE(host, nullptr);
    const PlaneChoices before = host->Choices();
    const int was = c.read(window);
    row.run(*host);
    const int now = c.read(window);
    window->Unlock();
    ASSERT_NE(now, was);

    s.driver.Activate(window);
    s.Idle();
    ASSERT_TRUE(s.widgets.OpenMenu(window, row.menu));
    s.Idle();
    EXPECT_EQ(MarkOf(s, window, row.code).marked, now == 1) << "the open menu shows the state";
    s.driver.PressKey(B_ESCAPE);
    s.Idle();

    ASSERT_TRUE(window->Lock());
    host->SetChoices(before);
    window->Unlock();
}

} // namespace

TEST(WindowCommands, CodesAreUniqueAndClearOfTheMapsAndTheTranslateItems)
{
    std::set<uint32> codes;
    for (const WindowCommand& row : WindowCommands::All()) {
        if (row.code == 0)
            continue;
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(codes.insert(row.code).second) << "a second row with code " << row.code;
        EXPECT_FALSE(TransformCatalogue::IsTransformCode(static_cast<int32>(row.code)));
        EXPECT_EQ(PlaneMenus::FindTranslate(row.code), nullptr);
        EXPECT_LT(row.code, 300u);
    }
    // The messages that are no menu item keep codes of their own too.
    const uint32 others[] = {kPasteCommand, kFormulaChosen, kSourceChanged, kConstantsEntered,
                             kShowAgain};
    for (uint32 code : others)
        EXPECT_EQ(codes.count(code), 0u) << code;
}

TEST(WindowCommands, EveryRowStandsInItsMenusWithItsLabelShortcutAndTarget)
{
    VordaneSession::Run([](VordaneSession& s) {
        for (const PlaneWindow& plane : OpenPlaneWindows(s)) {
            SCOPED_TRACE(plane.kind == kDomainWindow ? "domain window" : "image window");
            ASSERT_TRUE(plane.window->Lock());
            BMenuBar* bar = s.widgets.MenuBarOf(plane.window);
            ASSERT_NE(bar, nullptr);
            // Rows stand in their menus in the table's order.
            std::map<std::string, int32> last;
            for (const WindowCommand& row : WindowCommands::All()) {
                if (row.label == nullptr)
                    continue;
                SCOPED_TRACE(row.label);
                if ((row.windows & plane.kind) == 0) {
                    if (row.code != 0) {
                        EXPECT_EQ(bar->FindItem(row.code), nullptr) << "offered elsewhere only";
                    }
                    continue;
                }
                BMenu* menu = MenuNamed(bar, row.menu);
                ASSERT_NE(menu, nullptr) << row.menu;
                const int32 index = IndexOfLabel(menu, row.label);
                ASSERT_GE(index, 0) << "not in " << row.menu;
                EXPECT_GT(index, last.count(row.menu) ? last[row.menu] : -1);
                last[row.menu] = index;
                BMenuItem* item = menu->ItemAt(index);
                if (row.addItems != nullptr) {
                    EXPECT_NE(item->Submenu(), nullptr);
                    continue;
                }
                EXPECT_EQ(item->Message() != nullptr ? item->Message()->what : 0, row.code);
                EXPECT_EQ(item->Shortcut(), row.shortcut);
                EXPECT_EQ(item->Target(), row.owner == CommandOwner::kApplication
                                              ? static_cast<BHandler*>(be_app)
                                              : nullptr);
            }
            plane.window->Unlock();
        }
    });
}

TEST(WindowCommands, EveryCommandDoesWhatItSaysAndItsMarkFollowsItsState)
{
    for (const WindowCommand& row : WindowCommands::All()) {
        if (row.code != 0) {
            EXPECT_NE(CaseOf(row.code), nullptr) << row.label << " has no row in this test";
        }
    }
    VordaneSession::Run([](VordaneSession& s) {
        const WindowCommand* quit = nullptr;
        for (const PlaneWindow& plane : OpenPlaneWindows(s)) {
            SCOPED_TRACE(plane.kind == kDomainWindow ? "domain window" : "image window");
            for (const WindowCommand& row : WindowCommands::All()) {
                const Case* c = CaseOf(row.code);
                if (c == nullptr || (row.windows & plane.kind) == 0)
                    continue;
                SCOPED_TRACE(row.label);
                if (c->effect == Effect::kEnds) {
                    quit = &row;
                    continue;
                }
                ExpectEffect(s, plane.window, row, *c, false);
                if (row.shortcut != 0)
                    ExpectEffect(s, plane.window, row, *c, true);
                if (c->effect == Effect::kToggles) {
                    // Back by the item, and the mark goes with it.
                    ExpectEffect(s, plane.window, row, *c, false);
                    if (row.marked != nullptr)
                        ExpectMarkFollowsTheState(s, plane.window, row, *c);
                }
            }
        }
        // Last, since it ends the session.
        ASSERT_NE(quit, nullptr);
        Invoke(s, s.domainWindow, *quit, false, false);
        EXPECT_TRUE(s.driver.WaitFor([&] { return be_app->CountWindows() == 0; }));
    });
}

// A command whose item is disabled does nothing, even when its message comes by other ways.
TEST(WindowCommands, ADisabledCommandDoesNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        // An image of an image made without lines can have none.
        VordaneWindow* first = MapDomain(s, "z --> exp(z)", kImageTitle);
        ASSERT_NE(first, nullptr);
        VordaneWindow* bare = MapImage(s, first, "w --> exp(w)", "2: W-->exp(W)");
        ASSERT_NE(bare, nullptr);
        const Case& lines = *CaseOf(kGridLinesCommand);
        const int shown = Read(bare, lines);
        bare->PostMessage(kGridLinesCommand);
        s.Idle();
        EXPECT_EQ(Read(bare, lines), shown) << "untouched";
        ASSERT_TRUE(bare->Lock());
        BMenuItem* item = s.widgets.MenuBarOf(bare)->FindItem(kGridLinesCommand);
        EXPECT_FALSE(item->IsEnabled());
        EXPECT_FALSE(item->IsMarked());
        bare->Unlock();

        const Case& more = *CaseOf(kMoreLinesCommand);
        while (Read(s.domainWindow, more) < DomainLines::kMost)
            ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Misc", "More Lines"}));
        s.domainWindow->PostMessage(kMoreLinesCommand);
        s.Idle();
        EXPECT_EQ(Read(s.domainWindow, more), DomainLines::kMost);
    });
}
