#include "MenuWindow.h"

#include "Menu.h"
#include "MenuTracker.h"
#include "MenuView.h"
#include "Message.h"

#include <atomic>

namespace {

std::atomic<uint32> sNextSerial{1};

} // namespace

MenuWindow::MenuWindow(BMenu* menu, BRect frame, BMessenger bar, int32 level)
    : BWindow(frame, menu->Name(), B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
              B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE |
                  B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_WILL_ACCEPT_FIRST_CLICK),
      fMenu(menu), fView(nullptr), fBar(bar), fLevel(level), fSerial(sNextSerial++)
{
    fView = new MenuView(Bounds(), menu);
    AddChild(fView);
}

MenuWindow::~MenuWindow() = default;

int32 MenuWindow::Highlighted() const
{
    return fView->Highlighted();
}

void MenuWindow::ReportHover(int32 index)
{
    BMessage message(MenuTracker::kHoverMessage);
    message.AddInt32("level", fLevel);
    message.AddInt32("index", index);
    message.AddInt32("serial", static_cast<int32>(fSerial));
    fBar.SendMessage(&message);
}

void MenuWindow::ReportChoice(int32 index)
{
    BMessage message(MenuTracker::kChooseMessage);
    message.AddInt32("level", fLevel);
    message.AddInt32("index", index);
    message.AddInt32("serial", static_cast<int32>(fSerial));
    fBar.SendMessage(&message);
}

void MenuWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MenuTracker::kHighlightMessage: {
        int32 index = -1;
        message->FindInt32("index", &index);
        fView->SetHighlighted(index);
        break;
    }
    case MenuTracker::kRelayoutMessage: {
        // A label changed while the menu is open: fit the window to the items again.
        BRect size = fMenu->LayoutItems();
        if (size.Width() != Bounds().Width() || size.Height() != Bounds().Height())
            ResizeTo(size.Width(), size.Height());
        fView->Invalidate();
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
