#pragma once

#include "kit/testing/HeadlessDriver.h"

#include <string>
#include <vector>

class BButton;
class BMenuBar;
class BView;
class BWindow;
class MenuWindow;

// Acts as a user on the kit's widgets, through a HeadlessDriver: opens menus by clicking the
// bar and chooses items by clicking them (hovering over the items that open submenus on the
// way), clicks buttons by their labels, answers alerts, and clicks the entries of a file
// panel. It finds where to click from the widgets themselves, locking their windows while it
// looks, and acts only through the driver's mouse and keys.
//
// Like the driver, it may be called from any thread but a window's own.
class WidgetDriver {
public:
    explicit WidgetDriver(HeadlessDriver& driver) : fDriver(driver) {}

    // Menus. The bar of a window is its first BMenuBar, depth first.
    BMenuBar* MenuBarOf(BWindow* window) const;
    // Clicks the bar's item with that label and waits until the windows are idle.
    bool OpenMenu(BWindow* window, const char* label);
    // Opens labels[0] from the bar, moves the mouse onto each further label but the last to
    // open its submenu, and clicks the last one; waits until the windows are idle after each
    // step. False (with the menus left as they are) when a label is not found.
    bool ChooseMenuItem(BWindow* window, const std::vector<std::string>& labels);
    // The window showing the bar's open menu at `level` (0 below the bar), or nullptr.
    MenuWindow* OpenMenuWindow(BWindow* window, int32 level = 0) const;
    int32 CountOpenMenus(BWindow* window) const;
    // The middle of an item of an open menu, in the menu window's coordinates.
    bool MenuItemPoint(MenuWindow* menuWindow, const char* label, BPoint* where) const;
    // MenuItemPoint of an item the pointer can reach: in a menu that scrolls, the wheel first
    // brings the item between the arrows.
    bool RevealMenuItem(MenuWindow* menuWindow, const char* label, BPoint* where);
    // The middle of the bar's item, in the window's coordinates.
    bool BarItemPoint(BWindow* window, const char* label, BPoint* where) const;

    // Buttons: the first BButton of the window with that label, depth first.
    bool ButtonPoint(BWindow* window, const char* label, BPoint* where) const;
    bool ClickButton(BWindow* window, const char* label);
    // Waits up to `timeout` for a window with that title (an alert, say), clicks its button
    // with that label, and waits until the alert has gone. Does not wait for the windows to
    // be idle; the window that called BAlert::Go may go on with the answer after that.
    bool AnswerAlert(const char* title, const char* buttonLabel, bigtime_t timeout = 5000000);
    // Waits until no window has that title; an alert deletes itself once answered.
    bool WaitUntilGone(const char* title, bigtime_t timeout = 5000000);

    // File panels: the panel's folder and entries as its list shows them (what its path field
    // holds is TextOf(panel, "path")), and clicks on an entry by its name, with modifiers held
    // (B_COMMAND_KEY, B_SHIFT_KEY) and one or two clicks.
    std::string PanelPath(BWindow* panel) const;
    std::vector<std::string> PanelEntries(BWindow* panel) const;
    bool ClickPanelEntry(BWindow* panel, const char* name, uint32 modifiers = 0, int32 clicks = 1);

    // The text of a BTextView or BStringView of the window, found by name.
    std::string TextOf(BWindow* window, const char* viewName) const;

private:
    bool ClickAndIdle(BWindow* window, BPoint where);

    HeadlessDriver& fDriver;
};
