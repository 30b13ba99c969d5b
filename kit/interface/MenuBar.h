#pragma once

#include "kit/interface/Menu.h"

#include <utility>
#include <vector>

class MenuTracker;
class MenuWindow;

// The bar of menus at the top of a window. A click on one of its items opens that item's menu
// in a window of its own just below it; moving along the bar while a menu is open opens the
// menu under the mouse instead. The open menus follow the mouse, open submenus beside the
// item under it, and close when an item is chosen, on Escape, or on a click anywhere else.
// The arrow keys move through open menus and Enter chooses.
//
// The shortcuts of all items in the bar's tree (Ctrl or Cmd with a letter) choose their
// items from anywhere in the window while the menus are closed.
//
// With resizeToFit the bar keeps only the left top corner of its frame: it is one item high,
// never more than 20 pixels, so that the views a window puts at y = 20 stay uncovered, and as
// wide as its window (B_FOLLOW_LEFT_RIGHT) or as its items.
class BMenuBar : public BMenu {
public:
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void WindowActivated(bool active) override;
    void MessageReceived(BMessage* message) override;
    void FrameResized(float newWidth, float newHeight) override;

    // Kit-internal. The bar's open menus, for the headless driver's helpers and the menus'
    // windows.
    MenuTracker* Tracker() const { return fTracker; }
    // Called (in any thread) when a menu of the bar's tree has changed what it shows.
    void MenuChanged(BMenu* menu);
    // Called when an item's shortcut or the items of the tree changed.
    void ShortcutsChanged();
    // The highlighted item of the bar, or -1; set by the tracker as menus open and close.
    void SetHighlightedItem(int32 index);
    int32 HighlightedItem() const { return fHighlighted; }

private:
    void Relayout();
    void RegisterShortcuts();
    void UnregisterShortcuts();
    bool TrackPointer(BPoint where, bool released);

    MenuTracker* fTracker;
    bool fResizeToFit;
    int32 fHighlighted;
    // A press on the bar is being tracked (the button is still held).
    bool fPressTracking;
    // The press opened the menu it is over, so its release must not close that menu again.
    bool fPressOpened;
    bool fPointerLeftBar;
    std::vector<std::pair<uint32, uint32>> fShortcuts;
};
