/*
 * Appends one menu item per row of a fixed table, in table order, each with a new message carrying
 * that row's code.
 */
#include "DesktopItems.h"

#include "MessageCodes.h"

#include "Application.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Message.h"

namespace {

struct DesktopItem {
    const char* label;
    uint32 code;
};

constexpr DesktopItem kItems[] = {
    {"Show Data Window", kShowDataCommand},
    {"Show Debug Window", kShowDebugCommand},
    {"Keys and Mouse…", kKeysHelpCommand},
    {"About Vordane", kAboutCommand},
};

} // namespace

void DesktopItems::AddTo(BMenu* misc)
{
    for (const DesktopItem& entry : kItems) {
        BMenuItem* item = new BMenuItem(entry.label, new BMessage(entry.code));
        // With no application object the items are still added, but no target is set here.
        if (be_app != nullptr)
            item->SetTarget(be_app);
        misc->AddItem(item);
    }
}
