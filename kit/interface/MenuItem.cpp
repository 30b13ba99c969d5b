/*
 * Keeps what one menu entry shows and does, and sends its message when it is chosen. The setters
 * change a field under MenuLock, let the lock go, and then pass the change through LabelChanged to
 * the menu holding the item. Invoke adds its fields to a copy of the message and sends that to the
 * target set on the item or, if none was set, to the window of the menu's root bar.
 */
#include "kit/interface/MenuItem.h"

#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuLock.h"
#include "kit/interface/Window.h"

#include <cctype>

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr), fLabel(label != nullptr ? label : ""), fSubmenu(nullptr),
      fMenu(nullptr), fShortcut(shortcut), fModifiers(modifiers | B_COMMAND_KEY), fEnabled(true),
      fMarked(false), fTargetSet(false)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BInvoker(message, nullptr), fLabel(submenu != nullptr ? submenu->Name() : ""),
      fSubmenu(submenu), fMenu(nullptr), fShortcut(0), fModifiers(B_COMMAND_KEY), fEnabled(true),
      fMarked(false), fTargetSet(false)
{
    if (fSubmenu != nullptr) {
        MenuLock lock;
        fSubmenu->fSuperitem = this;
    }
}

BMenuItem::~BMenuItem()
{
    // The menu must let go of the item first, or it would keep a pointer to a deleted one. The
    // submenu belongs to the item and goes with it.
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    delete fSubmenu;
}

void BMenuItem::SetLabel(const char* label)
{
    {
        MenuLock lock;
        std::string newLabel = label != nullptr ? label : "";
        if (newLabel == fLabel)
            return;
        fLabel = std::move(newLabel);
    }
    LabelChanged();
}

const char* BMenuItem::Label() const
{
    return fLabel.c_str();
}

std::string BMenuItem::LabelCopy() const
{
    MenuLock lock;
    return fLabel;
}

void BMenuItem::LabelChanged()
{
    // The pointer is fetched under the lock but ItemsChanged runs outside it, because the menu
    // lock must not be held while a window is being locked.
    BMenu* menu = nullptr;
    {
        MenuLock lock;
        menu = fMenu;
    }
    if (menu != nullptr)
        menu->ItemsChanged();
}

void BMenuItem::SetEnabled(bool enabled)
{
    {
        MenuLock lock;
        if (enabled == fEnabled)
            return;
        fEnabled = enabled;
    }
    LabelChanged();
}

bool BMenuItem::IsEnabled() const
{
    MenuLock lock;
    return fEnabled;
}

void BMenuItem::SetMarked(bool marked)
{
    {
        MenuLock lock;
        if (marked == fMarked)
            return;
        fMarked = marked;
    }
    LabelChanged();
}

bool BMenuItem::IsMarked() const
{
    MenuLock lock;
    return fMarked;
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    {
        MenuLock lock;
        fShortcut = shortcut;
        fModifiers = modifiers | B_COMMAND_KEY;
    }
    BMenuBar* bar = fMenu != nullptr ? fMenu->RootBar() : nullptr;
    if (bar != nullptr)
        bar->ShortcutsChanged();
    LabelChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    MenuLock lock;
    // Without a shortcut the modifiers read as 0, although fModifiers itself still holds
    // B_COMMAND_KEY.
    if (modifiers != nullptr)
        *modifiers = fShortcut != 0 ? fModifiers : 0;
    return fShortcut;
}

std::string BMenuItem::ShortcutText() const
{
    MenuLock lock;
    if (fShortcut == 0)
        return std::string();
    std::string text;
#ifdef __APPLE__
    const char* const command = "Cmd+";
    const char* const option = "Option+";
#else
    const char* const command = "Ctrl+";
    const char* const option = "Alt+";
#endif
    text += command;
    if ((fModifiers & B_OPTION_KEY) != 0)
        text += option;
    if ((fModifiers & B_SHIFT_KEY) != 0)
        text += "Shift+";
    // The cast keeps toupper defined for characters that are negative as plain char. A shortcut of
    // 'n' with B_SHIFT_KEY gives "Ctrl+Shift+N", or "Cmd+Shift+N" on macOS.
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(fShortcut)));
    return text;
}

BRect BMenuItem::Frame() const
{
    MenuLock lock;
    return fFrame;
}

status_t BMenuItem::SetTarget(const BHandler* handler, const BLooper* looper)
{
    // Set whatever the call below returns: from here on Invoke no longer falls back to the bar's
    // window.
    fTargetSet = true;
    return BInvoker::SetTarget(handler, looper);
}

status_t BMenuItem::SetTarget(BMessenger messenger)
{
    fTargetSet = true;
    return BInvoker::SetTarget(messenger);
}

status_t BMenuItem::Invoke(BMessage* message)
{
    if (message == nullptr)
        message = Message();
    if (message == nullptr)
        return B_BAD_VALUE;
    // The fields go into a copy, or the item's own message would gather another set each time it
    // is chosen.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    BMenu* menu = Menu();
    copy.AddInt32("index", menu != nullptr ? menu->IndexOf(this) : -1);
    if (fTargetSet)
        return BInvoker::Invoke(&copy);
    // The default target is the window showing the menu bar the item belongs to.
    BMenuBar* bar = menu != nullptr ? menu->RootBar() : nullptr;
    BWindow* window = bar != nullptr ? bar->Window() : nullptr;
    if (window == nullptr)
        return B_BAD_PORT_ID;
    return BMessenger(window).SendMessage(&copy);
}
