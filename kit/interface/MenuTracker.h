#pragma once

#include "kit/app/Messenger.h"
#include "kit/app/TypeConstants.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <vector>

class BMenu;
class BMenuBar;
class BMessage;
class MenuWindow;

// The menus a menu bar has open: the chain from the bar's highlighted item down through the
// submenus, each shown in a MenuWindow of its own. It decides what opens and closes; the menu
// windows only report where the mouse is and what was clicked, by messages to the bar.
//
// Everything here runs in the thread of the bar's window, except the queries marked "any
// thread". The windows menus are shown in are made here, one per depth, and kept hidden
// between uses; they quit with the tracker, which waits for their threads, so no menu window
// outlives the menus it shows.
class MenuTracker {
public:
    // Messages between the bar and its menus' windows. Each from a window carries "level",
    // "index" (the item, or -1) and "serial" (the window's), so that a report from a window
    // that has since closed is ignored.
    enum : uint32 {
        kHoverMessage = FourCharCode("mnHv"),
        kChooseMessage = FourCharCode("mnCh"),
        kHighlightMessage = FourCharCode("mnHl"),
        kRelayoutMessage = FourCharCode("mnRl"),
        kShortcutMessage = FourCharCode("mnSc"),
    };

    explicit MenuTracker(BMenuBar* bar);
    ~MenuTracker();

    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Any thread.
    bool IsOpen() const;
    int32 OpenItem() const;
    int32 CountLevels() const;
    MenuWindow* WindowAt(int32 level) const;
    BMenu* MenuAt(int32 level) const;
    int32 HighlightAt(int32 level) const;
    // The serial of the menu open at `level`, which its window's reports carry.
    uint32 SerialAt(int32 level) const;
    // Asks the window showing `menu`, if any, to lay it out and draw it again.
    void MenuChanged(BMenu* menu);

    // Opens the menu of the bar's item at `index` below it, closing whatever else was open.
    // An item of the bar that has no submenu is chosen instead.
    void OpenBarItem(int32 index);
    void CloseAll();

    // Reports of the menu windows.
    void Hover(int32 level, int32 index, uint32 serial);
    void Choose(int32 level, int32 index, uint32 serial);
    // Keys while menus are open: the arrows move, Enter chooses, Escape closes. True when the
    // key was taken.
    bool KeyDown(const char* bytes, int32 numBytes, uint32 modifiers);
    // Input of the bar's window while menus are open; true when it was taken. A press
    // anywhere but on the bar closes the menus and goes no further.
    bool FilterInput(BMessage* message);
    // The open menu and item under a point of the screen: the level (or -1) and the item (or
    // -1 over a menu's border).
    int32 LevelAt(BPoint screenPoint, int32* index) const;

private:
    struct Level {
        BMenu* menu;
        MenuWindow* window;
        BMessenger messenger;
        BRect frame;
        int32 highlighted;
        uint32 serial;
    };

    void OpenSubmenu(int32 level, int32 index);
    // Shows `menu` at `frame` as the menu at depth `level`, in that depth's window.
    void OpenLevel(int32 level, BMenu* menu, BRect frame);
    void CloseFrom(int32 level);
    void SetHighlight(int32 level, int32 index);
    int32 NextEnabledItem(BMenu* menu, int32 from, int32 step) const;
    BRect PlaceMenu(BRect size, BRect anchor, bool beside) const;
    bool IsCurrent(int32 level, uint32 serial) const;

    BMenuBar* fBar;
    std::vector<Level> fLevels;
    // The windows, by depth, whether each has been shown before (and so runs), and
    // messengers to them: the application closes every window when it quits, so a window
    // is touched only once its messenger has locked it.
    std::vector<MenuWindow*> fWindows;
    std::vector<bool> fStarted;
    std::vector<BMessenger> fMessengers;
    uint32 fNextSerial;
    int32 fBarItem;
};
