#pragma once

#include "kit/app/Messenger.h"
#include "kit/interface/Window.h"

class BMenu;
class MenuView;

// The borderless window open menus are shown in. It floats above every window, never takes
// the keyboard (the window of the menu bar keeps it), and reports the mouse to the bar's
// tracker: which item it is over, and which item was clicked.
//
// A bar keeps one such window for each depth of menu it has opened, hidden while no menu of
// that depth is open, and presents a menu in it by name. Reports carry the serial of the
// presentation they belong to, so a late report about a menu that has since closed is
// recognised and ignored.
class MenuWindow : public BWindow {
public:
    MenuWindow(BMessenger bar, int32 level);
    ~MenuWindow() override;

    // Shows `menu` at `frame` (screen coordinates), or hides the window. Call both with the
    // window locked (or before its first Show, from the thread that made it).
    void Present(BMenu* menu, BRect frame, uint32 serial);
    void Dismiss();

    int32 Level() const { return fLevel; }
    // The menu shown, or nullptr while hidden; read with the window locked.
    BMenu* Menu() const { return fMenu; }
    uint32 Serial() const { return fSerial; }
    int32 Highlighted() const;
    // Any thread: how far a menu taller than the window is scrolled up, and the item under a
    // point of the window, the scroll counted (-1 over the border or a scroll arrow).
    float ScrollOffset() const;
    int32 ItemIndexAt(BPoint where) const;

    void MessageReceived(BMessage* message) override;

    // From the view: reports to the bar.
    void ReportHover(int32 index);
    void ReportChoice(int32 index);

private:
    void Report(uint32 what, int32 index);

    BMenu* fMenu;
    MenuView* fView;
    BMessenger fBar;
    int32 fLevel;
    uint32 fSerial;
    bool fShown;
};
