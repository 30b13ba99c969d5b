#pragma once

// Choosing a menu item as a user does: a click on the menu's title in the window's menu bar,
// then a click on the item in the menu that opens.

#include "HeadlessDriver.h"

#include "Application.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "MenuWindow.h"
#include "Window.h"

#include <cstring>

inline BPoint Middle(BRect rect)
{
    return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// False when the menu or the item cannot be found, or the windows do not settle.
inline bool ChooseMenuItem(HeadlessDriver& driver, BWindow* window, const char* menuName,
                           const char* itemLabel)
{
    BPoint title;
    bool found = false;
    if (!window->Lock())
        return false;
    if (auto* bar = dynamic_cast<BMenuBar*>(window->FindView("Menu Bar"))) {
        for (int32 i = 0; i < bar->CountItems() && !found; i++) {
            BMenuItem* item = bar->ItemAt(i);
            if (std::strcmp(item->Label(), menuName) == 0) {
                title = bar->ConvertToWindow(Middle(item->Frame()));
                found = true;
            }
        }
    }
    window->Unlock();
    if (!found)
        return false;
    driver.Activate(window);
    driver.Click(window, title);

    MenuWindow* menuWindow = nullptr;
    BMenu* menu = nullptr;
    BPoint where;
    bool opened = driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows() && menuWindow == nullptr; i++) {
            BWindow* candidate = be_app->WindowAt(i);
            if (candidate == nullptr || candidate->LockWithTimeout(1000) != B_OK)
                continue;
            auto* open = dynamic_cast<MenuWindow*>(candidate);
            if (open != nullptr && !open->IsHidden() && open->Menu() != nullptr &&
                std::strcmp(open->Menu()->Name(), menuName) == 0) {
                if (BMenuItem* item = open->Menu()->FindItem(itemLabel)) {
                    where = Middle(item->Frame());
                    menuWindow = open;
                    menu = open->Menu();
                }
            }
            candidate->Unlock();
        }
        return menuWindow != nullptr;
    });
    if (!opened)
        return false;
    driver.Click(menuWindow, where);
    // The menu closes with the choice; its window may stay for the next menu, or go.
    bool closed = driver.WaitFor([&] {
        if (menuWindow->LockWithTimeout(1000) != B_OK)
            return true;
        bool open = !menuWindow->IsHidden() && menuWindow->Menu() == menu;
        menuWindow->Unlock();
        return !open;
    });
    return closed && driver.WaitUntilIdle();
}
