#include "kit/interface/MenuWindow.h"

#include "kit/app/Message.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/MenuView.h"
#include "kit/interface/Screen.h"

#include <algorithm>

MenuWindow::MenuWindow(BMessenger bar, int32 level)
    : BWindow(BRect(0, 0, 10, 10), "", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
              B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                  B_NOT_MINIMIZABLE | B_WILL_ACCEPT_FIRST_CLICK),
      fMenu(nullptr), fView(nullptr), fBar(bar), fLevel(level), fSerial(0), fShown(false)
{
    // The view pulses only while it scrolls.
    SetPulseRate(0);
    fView = new MenuView(Bounds());
    AddChild(fView);
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::Present(BMenu* menu, BRect frame, uint32 serial)
{
    fMenu = menu;
    fSerial = serial;
    // The title names the menu, so that a user's tools (and tests) can tell menus apart.
    SetTitle(menu->Name());
    MoveTo(frame.LeftTop());
    ResizeTo(frame.Width(), frame.Height());
    // The frame may be shorter than the items, which then scroll.
    fView->SetMenu(menu, menu->LayoutItems().Height() + 1);
    fView->Invalidate();
    if (!fShown) {
        fShown = true;
        Show();
    }
}

void MenuWindow::Dismiss()
{
    fMenu = nullptr;
    fView->SetMenu(nullptr);
    SetTitle("");
    if (fShown) {
        fShown = false;
        Hide();
    }
}

int32 MenuWindow::Highlighted() const
{
    return fView->Highlighted();
}

float MenuWindow::ScrollOffset() const
{
    return fView->ScrollOffset();
}

int32 MenuWindow::ItemIndexAt(BPoint where) const
{
    return fView->ItemIndexAt(where);
}

void MenuWindow::Report(uint32 what, int32 index)
{
    if (fMenu == nullptr)
        return;
    BMessage message(what);
    message.AddInt32("level", fLevel);
    message.AddInt32("index", index);
    message.AddInt32("serial", static_cast<int32>(fSerial));
    fBar.SendMessage(&message);
}

void MenuWindow::ReportHover(int32 index)
{
    Report(MenuTracker::kHoverMessage, index);
}

void MenuWindow::ReportChoice(int32 index)
{
    Report(MenuTracker::kChooseMessage, index);
}

void MenuWindow::MessageReceived(BMessage* message)
{
    int32 serial = 0;
    message->FindInt32("serial", &serial);
    bool current = fMenu != nullptr && static_cast<uint32>(serial) == fSerial;
    switch (message->what) {
    case MenuTracker::kHighlightMessage: {
        int32 index = -1;
        message->FindInt32("index", &index);
        if (current)
            fView->SetHighlighted(index);
        break;
    }
    case MenuTracker::kRelayoutMessage: {
        if (!current)
            break;
        // A label changed while the menu is open: fit the window to the items again.
        BRect size = fMenu->LayoutItems();
        // A menu taller than the screen keeps to the screen's height, and scrolls.
        float height = std::min(size.Height(), BScreen().Frame().Height());
        if (size.Width() != Bounds().Width() || height != Bounds().Height())
            ResizeTo(size.Width(), height);
        fView->SetContentHeight(size.Height() + 1);
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
