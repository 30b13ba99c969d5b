/*
 * Keeps the plane windows' menu commands in one constant table and works from its rows. NewMenuBar
 * turns the rows a window offers into menus and items, Dispatch finds the row of an incoming code
 * and runs its handler on the window's CommandHost, and Refresh asks the same rows for check
 * marks, enabled states and labels. The table holds no changing state: the handlers read it from
 * the host and write it back there, so a change shows in the menus at the next Refresh.
 */
#include "common/WindowCommands.h"

#include "common/MessageCodes.h"
#include "common/PlaneMenus.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"

#include <cstring>

namespace {

// The handlers and states of the rows.

template <bool PlaneChoices::*choice> void Flip(CommandHost& host)
{
    // Choices returns a copy, so the change takes effect only through SetChoices. The member
    // pointer is a template argument, which makes each choice a plain function that fits the
    // table's run pointer.
    PlaneChoices choices = host.Choices();
    choices.*choice = !(choices.*choice);
    host.SetChoices(choices);
}

template <bool PlaneChoices::*choice> bool IsOn(const CommandHost& host)
{
    return host.Choices().*choice;
}

template <int32 (*step)(int32)> void StepLines(CommandHost& host)
{
    // The limits are not tested here: the rows pair this with CanHaveMoreLines or
    // CanHaveFewerLines, which Dispatch asks before it runs the step.
    PlaneChoices choices = host.Choices();
    choices.gridLineCount = step(choices.gridLineCount);
    host.SetChoices(choices);
}

bool HasGridLines(const CommandHost& host)
{
    return host.HasGridLines();
}

// "Grid Lines", or "Grid Lines (none: its source has none)" for a view that can have none.
std::string GridLinesLabel(const CommandHost& host)
{
    // An empty reason stands for a view that can have lines, and gives the plain label the row
    // starts with.
    const std::string why = host.WhyNoGridLines();
    return why.empty() ? "Grid Lines" : "Grid Lines (none: " + why + ")";
}

bool CanHaveMoreLines(const CommandHost& host)
{
    return host.Choices().gridLineCount < DomainLines::kMost;
}

bool CanHaveFewerLines(const CommandHost& host)
{
    return host.Choices().gridLineCount > DomainLines::kFewest;
}

void Quit(CommandHost&)
{
    // Posted rather than carried out here, so the application handles the quit in its own thread
    // after this handler has returned.
    be_app->PostMessage(B_QUIT_REQUESTED);
}

void AddMaps(BMenu* menu, uint32 window)
{
    PlaneMenus::AddMaps(menu, window == kDomainWindow);
}

void AddTranslateMenu(BMenu* menu, uint32)
{
    menu->AddItem(PlaneMenus::BuildTranslateMenu());
}

// A line of help in the domain window's "Misc" menu: no message, so choosing it only closes
// the menu.
constexpr WindowCommand Help(const char* label)
{
    return {.menu = "Misc", .label = label, .windows = kDomainWindow};
}

using enum CommandOwner;

// Row order is menu order, so moving a row moves its item. Within one window a nonzero code must
// stand in one row only: Find answers with the first match, and a second row of that code would
// never run. Rows with addItems carry no code, and their items' messages are not found through
// this table.
constexpr WindowCommand kCommands[] = {
    {.menu = "File",
     .label = "New...",
     .code = kNewCommand,
     .shortcut = 'N',
     .windows = kDomainWindow,
     .owner = kWindow},
    {.menu = "File",
     .label = "Open...",
     .code = kOpenCommand,
     .shortcut = 'O',
     .windows = kDomainWindow,
     .owner = kWindow,
     .run = [](CommandHost& host) { host.ShowOpenPanel(); }},
    {.menu = "File",
     .label = "Quit",
     .code = kQuitCommand,
     .shortcut = 'Q',
     .windows = kDomainWindow,
     .owner = kWindow,
     .run = Quit},

    {.menu = "Transform", .label = nullptr, .owner = kView, .addItems = AddMaps},
    {.menu = "Transform",
     .label = kFormulaLabel,
     .code = kFormulaCommand,
     .shortcut = 'F',
     .owner = kWindow,
     .run = [](CommandHost& host) { host.ShowFormulaDialog(); }},

    // The view relabels the shape and zoom items as the domain and the zoom change.
    {.menu = "Misc",
     .label = "Use Circle Shape",
     .code = kShapeCommand,
     .windows = kDomainWindow,
     .owner = kWindow,
     .run = [](CommandHost& host) { host.ChangeShape(); }},
    {.menu = "Misc", .label = "Zoom level = 0", .code = kZoomLabelCommand, .owner = kNone},
    Help("press = to zoom in"),
    Help("press - to zoom out"),
    Help("click & drag rectangle"),
    Help("click in corners to resize"),
    Help("use arrow keys to move rect slightly"),
    Help("hold shift and/or option for finer movement"),
    Help("angles are in the range [0,2pi)"),
    {.menu = "Misc", .label = "Translate Domain", .owner = kView, .addItems = AddTranslateMenu},
    {.menu = "Misc",
     .label = "Follow Domain",
     .code = kFollowDomainCommand,
     .windows = kDomainWindow,
     .owner = kView,
     .run = Flip<&PlaneChoices::followDomain>,
     .marked = IsOn<&PlaneChoices::followDomain>},
    {.menu = "Misc",
     .label = "Grid Lines",
     .code = kGridLinesCommand,
     .owner = kView,
     .run = Flip<&PlaneChoices::gridLines>,
     .marked = IsOn<&PlaneChoices::gridLines>,
     .enabled = HasGridLines,
     .labelNow = GridLinesLabel},
    {.menu = "Misc",
     .label = "More Lines",
     .code = kMoreLinesCommand,
     .windows = kDomainWindow,
     .owner = kView,
     .run = StepLines<DomainLines::More>,
     .enabled = CanHaveMoreLines},
    {.menu = "Misc",
     .label = "Fewer Lines",
     .code = kFewerLinesCommand,
     .windows = kDomainWindow,
     .owner = kView,
     .run = StepLines<DomainLines::Fewer>,
     .enabled = CanHaveFewerLines},
    {.menu = "Misc",
     .label = "Axes",
     .code = kAxesCommand,
     .owner = kView,
     .run = Flip<&PlaneChoices::axes>,
     .marked = IsOn<&PlaneChoices::axes>},
    {.menu = "Misc",
     .label = "Print Palette",
     .code = kPrintPaletteCommand,
     .owner = kView,
     .run = Flip<&PlaneChoices::printPalette>,
     .marked = IsOn<&PlaneChoices::printPalette>},
    {.menu = "Misc",
     .label = "Save Picture\u2026",
     .code = kSavePictureCommand,
     .shortcut = 'S',
     .owner = kWindow,
     .run = [](CommandHost& host) { host.ShowSavePanel(); }},

    // Answered by the application (VordaneApplication::MessageReceived).
    {.menu = "Misc", .label = "Show Data Window", .code = kShowDataCommand, .owner = kApplication},
    {.menu = "Misc",
     .label = "Show Debug Window",
     .code = kShowDebugCommand,
     .owner = kApplication},
    {.menu = "Misc",
     .label = "Keys and Mouse\u2026",
     .code = kKeysHelpCommand,
     .owner = kApplication},
    {.menu = "Misc", .label = "About Vordane", .code = kAboutCommand, .owner = kApplication},
};

bool OfferedIn(const WindowCommand& row, uint32 window)
{
    // The field is a set of window bits, so a row for both kinds matches either one.
    return (row.windows & window) != 0;
}

// The bar's menu of that name, added at the end when the bar has none yet.
BMenu* MenuOf(BMenuBar* bar, const char* name)
{
    // A submenu's item bears the menu's name as its label, so rows naming the same menu share it
    // even when other menus' rows stand between them. A new menu belongs to the bar once added.
    for (int32 i = 0; i < bar->CountItems(); i++) {
        if (std::strcmp(bar->ItemAt(i)->Label(), name) == 0)
            return bar->SubmenuAt(i);
    }
    BMenu* menu = new BMenu(name, B_ITEMS_IN_COLUMN);
    bar->AddItem(menu);
    return menu;
}

} // namespace

std::span<const WindowCommand> WindowCommands::All()
{
    return kCommands;
}

const WindowCommand* WindowCommands::Find(uint32 code, uint32 window)
{
    // Help lines and addItems rows all have code 0; without this test the first of them would be
    // returned as a command.
    if (code == 0)
        return nullptr;
    for (const WindowCommand& row : kCommands) {
        if (row.code == code && OfferedIn(row, window))
            return &row;
    }
    return nullptr;
}

BMenuBar* WindowCommands::NewMenuBar(BRect bounds, uint32 window)
{
    BMenuBar* bar =
        new BMenuBar(bounds, "Menu Bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    for (const WindowCommand& row : kCommands) {
        if (!OfferedIn(row, window))
            continue;
        BMenu* menu = MenuOf(bar, row.menu);
        // Handled before an item is made, since such a row may have a null label, as the maps' row
        // does.
        if (row.addItems != nullptr) {
            row.addItems(menu, window);
            continue;
        }
        BMessage* message = row.code != 0 ? new BMessage(row.code) : nullptr;
        BMenuItem* item = new BMenuItem(row.label, message, row.shortcut);
        // The message then goes straight to the application and does not pass through the window's
        // Dispatch. Without an application the item keeps its usual target.
        if (row.owner == CommandOwner::kApplication && be_app != nullptr)
            item->SetTarget(be_app);
        menu->AddItem(item);
    }
    return bar;
}

bool WindowCommands::Dispatch(uint32 code, uint32 window, CommandHost& host)
{
    const WindowCommand* row = Find(code, window);
    if (row == nullptr)
        return false;
    // The state is asked again at this moment, not taken from the item, which shows it as of the
    // last Refresh. With gridLineCount at DomainLines::kMost, More Lines does nothing and the
    // answer is still true: false means only that the window has no such row, so the caller can
    // handle the message otherwise.
    if (row->run != nullptr && (row->enabled == nullptr || row->enabled(host)))
        row->run(host);
    return true;
}

void WindowCommands::Refresh(BMenu* bar, uint32 window, const CommandHost& host)
{
    if (bar == nullptr)
        return;
    for (const WindowCommand& row : kCommands) {
        // Rows without a state function are passed over, which also leaves alone the shape and
        // zoom labels that the view sets itself.
        if (!OfferedIn(row, window) ||
            (row.marked == nullptr && row.enabled == nullptr && row.labelNow == nullptr))
            continue;
        // Looks through the submenus too, as the bar's own items are just the menus. The code is
        // the link between row and item, so an item whose message code changes is no longer
        // refreshed.
        BMenuItem* item = bar->FindItem(row.code);
        if (item == nullptr)
            continue;
        if (row.marked != nullptr)
            item->SetMarked(row.marked(host));
        if (row.enabled != nullptr)
            item->SetEnabled(row.enabled(host));
        if (row.labelNow != nullptr) {
            const std::string label = row.labelNow(host);
            // Compared first because this runs after every message: the label is set only when its
            // text differs, for example when a reason for having no lines appears or goes.
            if (label != item->Label())
                item->SetLabel(label.c_str());
        }
    }
}
