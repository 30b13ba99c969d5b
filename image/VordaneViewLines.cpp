// The coordinate lines of an image: its "Misc" item shows and hides them.

#include "VordaneView.h"

#include "MessageCodes.h"

#include "Menu.h"
#include "MenuItem.h"

void VordaneView::ShowGridLines(bool shown)
{
    lines.shown = shown;
    if (BMenuItem* item = miscMenu != nullptr ? miscMenu->FindItem(kGridLinesCommand) : nullptr) {
        item->SetEnabled(!lines.Empty());
        item->SetMarked(shown && !lines.Empty());
    }
    Invalidate();
}
