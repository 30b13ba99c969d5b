/*
 * Draws one menu inside its window, scrolls it when it is taller than the view, and turns the
 * mouse into reports to the window. Wheel, pulses, highlight changes and resizes all move the
 * items through ScrollItemsTo, which keeps the position in range and stores it in the fShown
 * fields. ItemIndexAt answers from those stored values, while the mouse and drawing code uses the
 * view's own bounds. SetMenu starts the view afresh for each menu it shows.
 */
#include "kit/interface/MenuView.h"

#include "kit/app/Message.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

const rgb_color kBackgroundColor = {250, 250, 250, 255};
const rgb_color kBorderColor = {140, 140, 140, 255};
const rgb_color kArrowColor = {60, 60, 60, 255};
const rgb_color kSpentArrowColor = {200, 200, 200, 255};

// Resting on an arrow scrolls this far every pulse: 400 units a second.
constexpr float kAutoScrollStep = 16;
// In microseconds: 25 pulses a second of 16 units each.
constexpr bigtime_t kAutoScrollRate = 40000;
// A notch of the wheel scrolls as far as three items.
constexpr float kWheelItems = 3;
constexpr float kItemGuess = 20;

} // namespace

MenuView::MenuView(BRect frame)
    : BView(frame, "menu", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_PULSE_NEEDED),
      fMenu(nullptr), fHighlighted(-1), fPressed(false), fContentHeight(0), fAutoScroll(0)
{
    SetViewColor(kBackgroundColor);
}

void MenuView::SetMenu(BMenu* menu, float contentHeight)
{
    // The view is reused, so nothing of the previous menu may remain. The content height has to be
    // in place before Scrolls is asked below.
    fMenu = menu;
    fHighlighted = -1;
    fPressed = false;
    fContentHeight = contentHeight;
    SetAutoScroll(0);
    // A scrolling menu starts with its first item below the top arrow.
    ScrollTo(0, Scrolls() ? -kArrowHeight : 0);
    // The scroll is already right here; this call is for storing it for ItemIndexAt.
    ScrollItemsTo(Bounds().top);
    Invalidate();
}

void MenuView::SetContentHeight(float contentHeight)
{
    fContentHeight = contentHeight;
    ScrollItemsTo(Bounds().top);
    Invalidate();
}

MenuWindow* MenuView::OwnWindow() const
{
    // The cast is unchecked, so the view may be put in a MenuWindow only.
    return static_cast<MenuWindow*>(Window());
}

bool MenuView::Scrolls() const
{
    // A BRect's height is one less than the rows it covers: bounds from 0 to 99 have height 99 and
    // show a content of 100 without scrolling.
    return fMenu != nullptr && fContentHeight > Bounds().Height() + 1;
}

bool MenuView::ScrollItemsTo(float offset)
{
    float top = 0;
    float bottom = 0;
    if (Scrolls()) {
        // The first item can come below the top arrow, the last above the bottom one.
        top = -kArrowHeight;
        // With content 500 and bounds of height 299 the limit is 200 plus the arrow's height,
        // which puts the last row just above the bottom arrow.
        bottom = fContentHeight - (Bounds().Height() + 1) + kArrowHeight;
    }
    offset = std::clamp(std::round(offset), top, std::max(top, bottom));
    // Stored before the early return, since a resize can change the height while the offset stays
    // the same.
    fShownHeight.store(Bounds().Height());
    fShownScrolls.store(Scrolls());
    fShownOffset.store(offset);
    if (offset == Bounds().top)
        return false;
    ScrollTo(0, offset);
    Invalidate();
    return true;
}

int MenuView::ArrowAt(BPoint where) const
{
    if (!Scrolls())
        return 0;
    BRect bounds = Bounds();
    // Points in the view move with the scroll, so they are compared with the bounds and not with
    // 0. The result doubles as the direction for SetAutoScroll.
    if (where.y < bounds.top + kArrowHeight)
        return -1;
    if (where.y > bounds.bottom - kArrowHeight)
        return 1;
    return 0;
}

int32 MenuView::ItemIndexAt(BPoint windowPoint) const
{
    if (fMenu == nullptr)
        return -1;
    // Takes no lock on the window, so that a thread other than the window's can ask. The point is
    // unscrolled: y = 30 at an offset of 64 means 94 in the menu.
    const float height = fShownHeight.load();
    if (fShownScrolls.load() &&
        (windowPoint.y < kArrowHeight || windowPoint.y > height - kArrowHeight))
        return -1;
    return fMenu->ItemIndexAt(BPoint(windowPoint.x, windowPoint.y + fShownOffset.load()));
}

void MenuView::SetAutoScroll(int direction)
{
    if (direction == fAutoScroll)
        return;
    fAutoScroll = direction;
    // Pulses come only while the pointer rests on an arrow.
    if (Window() != nullptr)
        Window()->SetPulseRate(direction != 0 ? kAutoScrollRate : 0);
}

void MenuView::Pulse()
{
    // ScrollItemsTo returns false once the end is reached, and the pulses then stop.
    if (fAutoScroll == 0 || !ScrollItemsTo(Bounds().top + fAutoScroll * kAutoScrollStep))
        SetAutoScroll(0);
}

void MenuView::SetHighlighted(int32 index)
{
    if (index == fHighlighted)
        return;
    fHighlighted = index;
    // The keys may highlight an item scrolled out of view: bring it in.
    BMenuItem* item = fMenu != nullptr && Scrolls() ? fMenu->ItemAt(index) : nullptr;
    if (item != nullptr) {
        BRect frame = item->Frame();
        BRect bounds = Bounds();
        // The item lands just clear of the arrow it was hidden behind, not in the middle of the
        // view.
        if (frame.top < bounds.top + kArrowHeight)
            ScrollItemsTo(frame.top - kArrowHeight);
        else if (frame.bottom > bounds.bottom - kArrowHeight)
            ScrollItemsTo(frame.bottom - bounds.Height() + kArrowHeight);
    }
    Invalidate();
}

void MenuView::DrawArrow(BRect zone, bool up, bool enabled)
{
    SetHighColor(kBackgroundColor);
    FillRect(zone);
    SetHighColor(enabled ? kArrowColor : kSpentArrowColor);
    float centerX = std::floor((zone.left + zone.right) / 2);
    float centerY = std::floor((zone.top + zone.bottom) / 2);
    // The triangle is 10 wide and 5 high: around a centre of 8, the up arrow has its tip at 5 and
    // its base at 10.
    float tip = up ? centerY - 3 : centerY + 3;
    float base = up ? centerY + 2 : centerY - 2;
    BPoint arrow[3] = {BPoint(centerX - 5, base), BPoint(centerX, tip), BPoint(centerX + 5, base)};
    FillPolygon(arrow, 3);
}

void MenuView::Draw(BRect)
{
    if (fMenu == nullptr)
        return;
    rgb_color savedHigh = HighColor();
    // The order matters: the arrows cover items scrolled beneath them, and the border goes over
    // both.
    fMenu->DrawItems(this, fHighlighted);
    BRect bounds = Bounds();
    if (Scrolls()) {
        const float first = -kArrowHeight;
        // Must stay the same limit as in ScrollItemsTo, or the bottom arrow would not turn pale
        // exactly at the end.
        const float last = fContentHeight - (bounds.Height() + 1) + kArrowHeight;
        DrawArrow(BRect(bounds.left, bounds.top, bounds.right, bounds.top + kArrowHeight - 1), true,
                  bounds.top > first);
        DrawArrow(BRect(bounds.left, bounds.bottom - kArrowHeight + 1, bounds.right, bounds.bottom),
                  false, bounds.top < last);
    }
    SetHighColor(kBorderColor);
    StrokeRect(bounds);
    SetHighColor(savedHigh);
}

void MenuView::MouseDown(BPoint where)
{
    if (fMenu == nullptr)
        return;
    fPressed = true;
    if (ArrowAt(where) != 0)
        return;
    int32 index = fMenu->ItemIndexAt(where);
    // The index may be -1 over a border; that clears the highlight here, while MenuTracker::Hover
    // ignores it.
    if (index != fHighlighted) {
        SetHighlighted(index);
        OwnWindow()->ReportHover(index);
    }
}

void MenuView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (fMenu == nullptr || transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW) {
        SetAutoScroll(0);
        return;
    }
    int arrow = ArrowAt(where);
    SetAutoScroll(arrow);
    if (arrow != 0)
        return;
    int32 index = fMenu->ItemIndexAt(where);
    // Over a border the last highlight stays, as it does when the pointer leaves the view.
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
    if (ArrowAt(where) != 0)
        return;
    int32 index = fMenu->ItemIndexAt(where);
    // Disabled items are reported as well; MenuTracker::Choose turns them down.
    if (index >= 0)
        OwnWindow()->ReportChoice(index);
}

void MenuView::MessageReceived(BMessage* message)
{
    if (message->what != B_MOUSE_WHEEL_CHANGED) {
        BView::MessageReceived(message);
        return;
    }
    float delta = 0;
    if (message->FindFloat("be:wheel_delta_y", &delta) != B_OK || delta == 0 || !Scrolls())
        return;
    BMenuItem* first = fMenu->ItemAt(0);
    // An item of frame height 19 takes 20 rows, so one notch moves the menu by 60.
    float item = first != nullptr ? first->Frame().Height() + 1 : kItemGuess;
    ScrollItemsTo(Bounds().top + delta * kWheelItems * item);
}

void MenuView::FrameResized(float, float)
{
    // The new height moves the scroll limits and may end scrolling altogether, so the old offset
    // is fitted to them again.
    ScrollItemsTo(Bounds().top);
}
