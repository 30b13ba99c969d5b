#pragma once

#include "kit/app/Messenger.h"
#include "kit/interface/View.h"

#include <vector>

class BMenuBar;
class BMenuItem;

enum menu_layout { B_ITEMS_IN_ROW, B_ITEMS_IN_COLUMN, B_ITEMS_IN_MATRIX };

// A list of menu items. A menu shows in a window of its own when the user opens it from a
// menu bar (BMenuBar, itself a menu with its items in a row) or from the item of a menu that
// holds it as a submenu. The menu owns its items, and through them its submenus.
//
// Items may be added, found and relabelled from the thread of the window whose menu bar
// holds the menu, also while the menu is open (the menu lock keeps the data consistent for
// the thread that draws the open menu).
class BMenu : public BView {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BMenu() override;

    // Adds at the end, or at an index. A submenu is added as an item labelled with its name.
    // False when the item is null or already in a menu.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    // Takes the item out of the menu; the caller owns it then.
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const;
    int32 IndexOf(BMenuItem* item) const;
    int32 IndexOf(BMenu* submenu) const;
    // The first item, here or in a submenu, depth first, whose message has that code, or with
    // that label; nullptr when none has.
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;

    // The menu holding this one as a submenu, and the item that opens it.
    BMenu* Supermenu() const;
    BMenuItem* Superitem() const;

    // Sets the target of every item, and of the items of the submenus.
    virtual status_t SetTargetForItems(BHandler* handler);
    virtual status_t SetTargetForItems(BMessenger messenger);

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    menu_layout Layout() const { return fLayout; }

    // Kit-internal, under the menu lock. Lays the items out in this menu's layout, setting
    // their frames, and returns the size the items need (as a rectangle at 0, 0). For a bar,
    // `height` gives the height of its row.
    BRect LayoutItems(float height = -1);
    // The index of the enabled or disabled item under a point of the menu's coordinates, or
    // -1.
    int32 ItemIndexAt(BPoint point) const;
    // Draws every item into `view` (the bar itself, or the view of a menu's window), with the
    // item at `highlighted` drawn as the one under the mouse.
    void DrawItems(BView* view, int32 highlighted) const;
    // The menu bar at the root of this menu's tree, or nullptr.
    BMenuBar* RootBar() const;
    // The first item of the tree with this shortcut, for the window's shortcut keys.
    BMenuItem* FindShortcut(char shortcut, uint32 modifiers) const;
    // Called when something that shows changed: an item's label, state or the item list.
    void ItemsChanged();

protected:
    void DrawItem(BView* view, const BMenuItem* item, bool highlighted) const;

private:
    friend class BMenuItem;

    bool InsertItem(BMenuItem* item, int32 index);

    std::vector<BMenuItem*> fItems;
    BMenuItem* fSuperitem;
    menu_layout fLayout;
    bool fEnabled;
};
