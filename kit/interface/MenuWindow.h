#pragma once

#include "Messenger.h"
#include "Window.h"

class BMenu;
class MenuView;

// The borderless window an open menu is shown in. It floats above every window, never takes
// the keyboard (the window of the menu bar keeps it), and reports the mouse to the bar's
// tracker: which item it is over, and which item was clicked.
class MenuWindow : public BWindow {
public:
    MenuWindow(BMenu* menu, BRect frame, BMessenger bar, int32 level);
    ~MenuWindow() override;

    // Unique for the life of the process, so reports from a closed window are recognised.
    uint32 Serial() const { return fSerial; }
    int32 Level() const { return fLevel; }
    BMenu* Menu() const { return fMenu; }
    // The item highlighted in this window, or -1. Call with the window locked.
    int32 Highlighted() const;

    void MessageReceived(BMessage* message) override;

    // From the view: reports to the bar.
    void ReportHover(int32 index);
    void ReportChoice(int32 index);

private:
    BMenu* fMenu;
    MenuView* fView;
    BMessenger fBar;
    int32 fLevel;
    uint32 fSerial;
};
