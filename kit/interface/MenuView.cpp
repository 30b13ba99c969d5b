#include "MenuView.h"

#include "Menu.h"
#include "MenuWindow.h"

namespace {

const rgb_color kBackgroundColor = {250, 250, 250, 255};
const rgb_color kBorderColor = {140, 140, 140, 255};

} // namespace

MenuView::MenuView(BRect frame)
    : BView(frame, "menu", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fMenu(nullptr), fHighlighted(-1),
      fPressed(false)
{
    SetViewColor(kBackgroundColor);
}

void MenuView::SetMenu(BMenu* menu)
{
    fMenu = menu;
    fHighlighted = -1;
    fPressed = false;
    Invalidate();
}

MenuWindow* MenuView::OwnWindow() const
{
    return static_cast<MenuWindow*>(Window());
}

void MenuView::SetHighlighted(int32 index)
{
    if (index == fHighlighted)
        return;
    fHighlighted = index;
    Invalidate();
}

void MenuView::Draw(BRect)
{
    if (fMenu == nullptr)
        return;
    rgb_color savedHigh = HighColor();
    fMenu->DrawItems(this, fHighlighted);
    SetHighColor(kBorderColor);
    StrokeRect(Bounds());
    SetHighColor(savedHigh);
}

void MenuView::MouseDown(BPoint where)
{
    if (fMenu == nullptr)
        return;
    fPressed = true;
    int32 index = fMenu->ItemIndexAt(where);
    if (index != fHighlighted) {
        SetHighlighted(index);
        OwnWindow()->ReportHover(index);
    }
}

void MenuView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (fMenu == nullptr || transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW)
        return;
    int32 index = fMenu->ItemIndexAt(where);
    if (index == fHighlighted || index < 0)
        return;
    SetHighlighted(index);
    OwnWindow()->ReportHover(index);
}

void MenuView::MouseUp(BPoint where)
{
    // A release that did not start with a press here belongs to a press on the bar that was
    // dragged over the menu; the bar reports it.
    if (!fPressed || fMenu == nullptr)
        return;
    fPressed = false;
    int32 index = fMenu->ItemIndexAt(where);
    if (index >= 0)
        OwnWindow()->ReportChoice(index);
}
