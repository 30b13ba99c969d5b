#include "kit/interface/MenuBar.h"

#include "kit/app/Message.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuLock.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// The views a window puts below its bar start at y = 20, so the bar covers rows 0 to 19.
const float kBarHeight = 20;

const rgb_color kBarColor = {232, 232, 232, 255};
const rgb_color kBarLineColor = {180, 180, 180, 255};

} // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout), fTracker(new MenuTracker(this)), fResizeToFit(resizeToFit),
      fHighlighted(-1), fPressTracking(false), fPressOpened(false), fPointerLeftBar(false)
{
    SetResizingMode(resizingMode);
    SetFlags(B_WILL_DRAW | B_FRAME_EVENTS);
    SetViewColor(kBarColor);
    MoveTo(frame.LeftTop());
    if (fResizeToFit && layout == B_ITEMS_IN_ROW)
        ResizeTo(frame.Width(), kBarHeight - 1);
    else
        ResizeTo(frame.Width(), frame.Height());
}

BMenuBar::~BMenuBar()
{
    // The menus' windows go before the menus they show.
    delete fTracker;
    fTracker = nullptr;
}

void BMenuBar::AttachedToWindow()
{
    BMenu::AttachedToWindow();
    Relayout();
    RegisterShortcuts();
}

void BMenuBar::DetachedFromWindow()
{
    fTracker->CloseAll();
    UnregisterShortcuts();
    BMenu::DetachedFromWindow();
}

void BMenuBar::Relayout()
{
    BRect size = LayoutItems(Layout() == B_ITEMS_IN_ROW ? kBarHeight : -1);
    if (fResizeToFit && Window() != nullptr) {
        // A bar that follows both sides of its parent is as wide as the parent; another one
        // is as wide as its items.
        float width = size.Width();
        if ((ResizingMode() & B_FOLLOW_LEFT_RIGHT) == B_FOLLOW_LEFT_RIGHT) {
            BRect parent = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
            width = parent.Width() - Frame().left;
        }
        float height = Layout() == B_ITEMS_IN_ROW ? kBarHeight - 1 : size.Height();
        if (width != Bounds().Width() || height != Bounds().Height())
            ResizeTo(width, height);
    }
    Invalidate();
}

void BMenuBar::FrameResized(float, float)
{
    Invalidate();
}

void BMenuBar::MenuChanged(BMenu* menu)
{
    if (menu != this) {
        fTracker->MenuChanged(menu);
        return;
    }
    BWindow* window = Window();
    if (window == nullptr) {
        LayoutItems(Layout() == B_ITEMS_IN_ROW ? kBarHeight : -1);
        return;
    }
    if (window->IsLocked()) {
        Relayout();
        return;
    }
    // Another thread changed the bar: its own window lays it out again.
    BMessenger(this).SendMessage(MenuTracker::kRelayoutMessage);
}

void BMenuBar::ShortcutsChanged()
{
    BWindow* window = Window();
    if (window != nullptr && window->IsLocked())
        RegisterShortcuts();
}

void BMenuBar::RegisterShortcuts()
{
    BWindow* window = Window();
    if (window == nullptr)
        return;
    UnregisterShortcuts();
    std::vector<std::pair<uint32, uint32>> wanted;
    {
        MenuLock lock;
        std::vector<const BMenu*> pending{this};
        while (!pending.empty()) {
            const BMenu* menu = pending.back();
            pending.pop_back();
            for (int32 i = 0; i < menu->CountItems(); i++) {
                BMenuItem* item = menu->ItemAt(i);
                uint32 itemModifiers = 0;
                char key = item->Shortcut(&itemModifiers);
                if (key != 0)
                    wanted.emplace_back(static_cast<uint32>(static_cast<unsigned char>(key)),
                                        itemModifiers & (B_SHIFT_KEY | B_OPTION_KEY));
                if (item->Submenu() != nullptr)
                    pending.push_back(item->Submenu());
            }
        }
    }
    for (const auto& [key, extra] : wanted) {
        BMessage* message = new BMessage(MenuTracker::kShortcutMessage);
        message->AddInt32("key", static_cast<int32>(key));
        message->AddInt32("modifiers", static_cast<int32>(extra));
        window->AddShortcut(key, extra, message, this);
        fShortcuts.emplace_back(key, extra);
    }
}

void BMenuBar::UnregisterShortcuts()
{
    BWindow* window = Window();
    if (window != nullptr) {
        for (const auto& [key, extra] : fShortcuts)
            window->RemoveShortcut(key, extra);
    }
    fShortcuts.clear();
}

void BMenuBar::SetHighlightedItem(int32 index)
{
    if (index == fHighlighted)
        return;
    fHighlighted = index;
    Invalidate();
}

void BMenuBar::Draw(BRect)
{
    rgb_color savedHigh = HighColor();
    BRect bounds = Bounds();
    DrawItems(this, fHighlighted);
    SetHighColor(kBarLineColor);
    StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
    SetHighColor(savedHigh);
}

void BMenuBar::MouseDown(BPoint where)
{
    int32 index = ItemIndexAt(where);
    fPressTracking = true;
    fPointerLeftBar = false;
    fPressOpened = false;
    if (index < 0) {
        fTracker->CloseAll();
        return;
    }
    // A second click on the open menu's title closes it, as on any desktop.
    if (fTracker->IsOpen() && fTracker->OpenItem() == index) {
        fTracker->CloseAll();
        return;
    }
    fTracker->OpenBarItem(index);
    fPressOpened = true;
}

bool BMenuBar::TrackPointer(BPoint where, bool released)
{
    // A press dragged off the bar: the window that took the press keeps getting the mouse,
    // so the bar follows it over the open menus on their behalf.
    BPoint screen = ConvertToScreen(where);
    int32 index = -1;
    int32 level = fTracker->LevelAt(screen, &index);
    if (level < 0)
        return false;
    uint32 serial = fTracker->SerialAt(level);
    if (released) {
        if (index >= 0)
            fTracker->Choose(level, index, serial);
    } else if (index >= 0) {
        fTracker->Hover(level, index, serial);
    }
    return true;
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fTracker->IsOpen())
        return;
    if (Bounds().Contains(where)) {
        // Moving along the bar with a menu open opens the menu under the mouse.
        int32 index = ItemIndexAt(where);
        if (index >= 0 && index != fTracker->OpenItem()) {
            BMenuItem* item = ItemAt(index);
            if (item != nullptr && item->Submenu() != nullptr)
                fTracker->OpenBarItem(index);
        }
        return;
    }
    if (fPressTracking) {
        fPointerLeftBar = true;
        TrackPointer(where, false);
    }
}

void BMenuBar::MouseUp(BPoint where)
{
    if (!fPressTracking)
        return;
    fPressTracking = false;
    if (!fTracker->IsOpen() || Bounds().Contains(where) || !fPointerLeftBar)
        return;
    // Press, drag and release: releasing over an item chooses it, anywhere else away from
    // the menus closes them.
    if (!TrackPointer(where, true))
        fTracker->CloseAll();
}

void BMenuBar::KeyDown(const char* bytes, int32 numBytes)
{
    if (fTracker->IsOpen() && fTracker->KeyDown(bytes, numBytes, 0))
        return;
    BMenu::KeyDown(bytes, numBytes);
}

void BMenuBar::WindowActivated(bool active)
{
    // The menus belong to the active window; going elsewhere closes them.
    if (!active)
        fTracker->CloseAll();
    BMenu::WindowActivated(active);
}

void BMenuBar::MessageReceived(BMessage* message)
{
    int32 level = -1, index = -1, serial = 0;
    message->FindInt32("level", &level);
    message->FindInt32("index", &index);
    message->FindInt32("serial", &serial);
    switch (message->what) {
    case MenuTracker::kHoverMessage:
        fTracker->Hover(level, index, static_cast<uint32>(serial));
        break;
    case MenuTracker::kChooseMessage:
        fTracker->Choose(level, index, static_cast<uint32>(serial));
        break;
    case MenuTracker::kRelayoutMessage:
        Relayout();
        break;
    case MenuTracker::kShortcutMessage: {
        int32 key = 0, extra = 0;
        message->FindInt32("key", &key);
        message->FindInt32("modifiers", &extra);
        BMenuItem* item = FindShortcut(static_cast<char>(key), static_cast<uint32>(extra));
        if (item == nullptr || !item->IsEnabled())
            break;
        // An item in a disabled menu cannot be chosen by its shortcut either.
        for (BMenu* menu = item->Menu(); menu != nullptr; menu = menu->Supermenu()) {
            if (!menu->IsEnabled())
                return;
        }
        fTracker->CloseAll();
        item->Invoke();
        break;
    }
    default:
        BMenu::MessageReceived(message);
        break;
    }
}
