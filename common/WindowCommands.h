#pragma once

#include "common/PlaneChoices.h"
#include "common/PlaneWindows.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <span>
#include <string>

class BMenu;
class BMenuBar;

// Who holds a command's state and answers it.
enum class CommandOwner : uint8 {
    kNone,        // a label that only shows: the zoom level, a line of help
    kView,        // the window's plane view: its choices (PlaneChoices) or its place
    kWindow,      // the window itself: its panels and dialogs, the domain's shape, quitting
    kApplication, // the application, whichever window it is chosen in (VordaneApplication)
};

// What a plane window lends the commands it offers: the domain window and the image windows
// each answer it for their own view. A window answers the actions of the rows it offers.
class CommandHost {
public:
    // The choices of the window's plane view, and setting them all (the view draws anew).
    virtual PlaneChoices Choices() const = 0;
    virtual void SetChoices(const PlaneChoices& choices) = 0;
    // Whether the view has coordinate lines to show, or can have them mapped when asked.
    virtual bool HasGridLines() const = 0;
    // Why the view can have no lines, for the item's label ("its source has none"); empty
    // while it can.
    virtual std::string WhyNoGridLines() const { return {}; }
    virtual void ShowFormulaDialog() = 0;
    virtual void ShowSavePanel() = 0;
    // The domain window's alone.
    virtual void ShowOpenPanel() {}
    virtual void ChangeShape() {}

protected:
    ~CommandHost() = default;
};

// One command of the plane windows' menus, or one place in a menu that another table fills.
struct WindowCommand {
    // The bar's menu the item is in, and its label (for an item its owner relabels, the label it
    // starts with).
    const char* menu;
    const char* label;
    // 0 for an item without a message: a line of help.
    uint32 code = 0;
    // Chooses it with the shortcut key (Ctrl), or 0.
    char shortcut = 0;
    uint32 windows = kBothPlaneWindows;
    CommandOwner owner = CommandOwner::kNone;
    // What choosing it does, in the window's thread; nullptr when it does nothing, and for the
    // application's items, which it answers itself.
    void (*run)(CommandHost& host) = nullptr;
    // Whether the item is checked now; nullptr for an item that never is.
    bool (*marked)(const CommandHost& host) = nullptr;
    // Whether it can be chosen now; nullptr for an item that always can.
    bool (*enabled)(const CommandHost& host) = nullptr;
    // The item's label now, for an item whose label says why it is disabled; nullptr for one
    // that keeps `label`.
    std::string (*labelNow)(const CommandHost& host) = nullptr;
    // For a place that another table fills instead of one item: adds its items to `menu` (the
    // catalogue's maps, the "Translate Domain" submenu), for the window kind given.
    void (*addItems)(BMenu* menu, uint32 window) = nullptr;
};

// The one table of both plane windows' menu commands: the windows build their menu bars from
// it, dispatch their menu messages through it and have their items' check marks and enabled
// states follow their owners' state from it. The rows stand in menu order; a bar's menus stand
// in the order their names first appear.
class WindowCommands {
public:
    static std::span<const WindowCommand> All();

    // The row of the command `code` in a window of kind `window` (kDomainWindow or
    // kImageWindow); nullptr when the window offers none.
    static const WindowCommand* Find(uint32 code, uint32 window);

    // The menu bar of a window of kind `window`, at the top of its `bounds`.
    static BMenuBar* NewMenuBar(BRect bounds, uint32 window);

    // Runs the command `code` of a window of kind `window` on `host`, unless it is disabled
    // now; false when the window offers no such command.
    static bool Dispatch(uint32 code, uint32 window, CommandHost& host);

    // Checks and enables the items of `bar` as their owners' state stands. A window calls it
    // after every message it handles, since its state changes only while it handles one, and
    // before it is first shown; an item whose state is unchanged is left alone.
    static void Refresh(BMenu* bar, uint32 window, const CommandHost& host);
};
