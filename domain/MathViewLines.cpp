// The domain's coordinate lines: the "Misc" items that show them and set their number.

#include "MathView.h"

#include "MessageCodes.h"

#include "Menu.h"
#include "MenuItem.h"

void MathView::ChangeGridLines(uint32 command)
{
    // A command that is none of these three returns before the menu and the view are touched.
    switch (command) {
    case kGridLinesCommand:
        gridLinesShown = !gridLinesShown;
        break;
    case kMoreLinesCommand:
        gridLineCount = DomainLines::More(gridLineCount);
        break;
    case kFewerLinesCommand:
        gridLineCount = DomainLines::Fewer(gridLineCount);
        break;
    default:
        return;
    }
    // Marks and limits are set from the values just changed. At kMost the "more" item is disabled
    // and at kFewest the "fewer" item; one step back enables it again.
    if (miscMenu != nullptr) {
        if (BMenuItem* item = miscMenu->FindItem(kGridLinesCommand))
            item->SetMarked(gridLinesShown);
        if (BMenuItem* item = miscMenu->FindItem(kMoreLinesCommand))
            item->SetEnabled(gridLineCount < DomainLines::kMost);
        if (BMenuItem* item = miscMenu->FindItem(kFewerLinesCommand))
            item->SetEnabled(gridLineCount > DomainLines::kFewest);
    }
    Invalidate();
}
