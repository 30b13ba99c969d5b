// The coordinate lines of an image: its "Misc" item shows and hides them.

#include "VordaneView.h"

#include "MessageCodes.h"

#include "Menu.h"
#include "MenuItem.h"
#include "Window.h"

void VordaneView::ShowGridLines(bool shown)
{
    GridLines& lines = fImage->lines;
    lines.shown = shown;
    if (BMenuItem* item = miscMenu != nullptr ? miscMenu->FindItem(kGridLinesCommand) : nullptr) {
        item->SetEnabled(!lines.Empty());
        item->SetMarked(shown && !lines.Empty());
    }
    // Before its window is first shown the view has nothing on the screen to redraw.
    if (Window() != nullptr && !Window()->IsHidden())
        Invalidate();
}
