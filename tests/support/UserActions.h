#pragma once

// What a user does with buttons and menus, found by their labels, through the headless
// driver. Every function locks the window only to find where to click and clicks with the lock
// released, as the window must handle the click itself.

#include "HeadlessDriver.h"

#include "Button.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "View.h"
#include "Window.h"

#include <cstring>
#include <string>

namespace user {

inline BButton* FindButton(BView* view, const char* label)
{
    if (auto* button = dynamic_cast<BButton*>(view); button && strcmp(button->Label(), label) == 0)
        return button;
    for (int32 i = 0; i < view->CountChildren(); i++) {
        if (BButton* found = FindButton(view->ChildAt(i), label))
            return found;
    }
    return nullptr;
}

// The centre of the button with that label, in the window's coordinates; false when the
// window has none.
inline bool ButtonCentre(BWindow* window, const char* label, BPoint* centre)
{
    if (window == nullptr || !window->Lock())
        return false;
    BButton* button = nullptr;
    for (int32 i = 0; i < window->CountChildren() && button == nullptr; i++)
        button = FindButton(window->ChildAt(i), label);
    if (button != nullptr) {
        BRect frame = button->ConvertToWindow(button->Bounds());
        *centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }
    window->Unlock();
    return button != nullptr;
}

inline bool ClickButton(HeadlessDriver& driver, BWindow* window, const char* label)
{
    BPoint centre;
    if (!ButtonCentre(window, label, &centre))
        return false;
    driver.Click(window, centre);
    return true;
}

// Waits for the window with that title (an alert, say) and clicks its button.
inline bool Answer(HeadlessDriver& driver, const char* title, const char* label)
{
    BWindow* window = driver.FindWindow(title);
    return window != nullptr && ClickButton(driver, window, label);
}

inline BPoint Centre(BRect frame)
{
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

// Clicks the menu's title in the window's menu bar and then the item in the menu that opens.
inline bool ChooseMenuItem(HeadlessDriver& driver, BWindow* window, const char* menuLabel,
                           const char* itemLabel)
{
    BPoint barPoint;
    bool found = false;
    if (!window->Lock())
        return false;
    for (int32 i = 0; i < window->CountChildren() && !found; i++) {
        auto* bar = dynamic_cast<BMenuBar*>(window->ChildAt(i));
        BMenuItem* item = bar != nullptr ? bar->FindItem(menuLabel) : nullptr;
        if (item != nullptr) {
            barPoint = bar->ConvertToWindow(Centre(item->Frame()));
            found = true;
        }
    }
    window->Unlock();
    if (!found)
        return false;
    driver.Click(window, barPoint);

    BWindow* menuWindow = driver.FindWindow(menuLabel);
    if (menuWindow == nullptr || !driver.WaitUntilIdle())
        return false;
    BPoint itemPoint;
    found = false;
    if (!window->Lock())
        return false;
    for (int32 i = 0; i < window->CountChildren() && !found; i++) {
        auto* bar = dynamic_cast<BMenuBar*>(window->ChildAt(i));
        BMenuItem* menuItem = bar != nullptr ? bar->FindItem(menuLabel) : nullptr;
        BMenu* menu = menuItem != nullptr ? menuItem->Submenu() : nullptr;
        if (BMenuItem* item = menu != nullptr ? menu->FindItem(itemLabel) : nullptr) {
            itemPoint = Centre(item->Frame());
            found = true;
        }
    }
    window->Unlock();
    if (!found)
        return false;
    driver.Click(menuWindow, itemPoint);
    return true;
}

} // namespace user
