/*
 * Keeps the domain's shape in step with the view's size, the "Misc" menu labels and the constants
 * window. The constructor and FrameResized both put the origin at the middle of the view's bounds.
 * The other edits change fShape or swap it whole, and Invalidate then has the picture drawn anew
 * from it.
 */
#include "domain/MathView.h"

#include "common/MessageCodes.h"

#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

#include <cstdio>

MathView::MathView(BRect frame)
    : BView(frame, "MathView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      zoomLevel(0), gridPixels(40.0), dataWindow(nullptr), miscMenu(nullptr)
{
    BRect bounds = Bounds();
    fShape = DomainShape::Start(
        PlanePoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f));
}

MathView::~MathView() = default;

void MathView::SetShape(const DomainShape& shape)
{
    fShape = shape;
    fConstants.ShowCorners(fShape);
    Invalidate();
}

void MathView::ChangeShape()
{
    // miscMenu stays null until the window sets it, so the shape can change with no label to
    // update.
    BMenuItem* item = miscMenu ? miscMenu->FindItem(kShapeCommand) : nullptr;
    if (fShape.isRectangle) {
        fShape.isRectangle = false;
        // The circle is the one inscribed in the domain's rectangle, so the rectangle has to be
        // square first. Switching back keeps that square, not the earlier proportions.
        fShape.MakeSquare();
        if (item)
            item->SetLabel("Use Rectangle Shape");
    } else {
        fShape.isRectangle = true;
        if (item)
            item->SetLabel("Use Circle Shape");
    }
    Invalidate();
}

void MathView::ChangeZoomMenu()
{
    BMenuItem* item = miscMenu ? miscMenu->FindItem(kZoomLabelCommand) : nullptr;
    if (!item)
        return;
    char label[64];
    // The cast makes the argument match %ld whatever type int32 is.
    snprintf(label, sizeof label, "Zoom level = %ld", long(zoomLevel));
    item->SetLabel(label);
}

void MathView::Translate(double d)
{
    fShape.MoveByUnits(d, 0);
    fConstants.ShowCorners(fShape);
    Invalidate();
}

void MathView::Translate_i(double d)
{
    // Down the screen by d units, as the other windows' Translate_i moves their pictures.
    fShape.MoveByUnits(0, -d);
    fConstants.ShowCorners(fShape);
    Invalidate();
}

void MathView::FrameResized(float, float)
{
    BRect bounds = Bounds();
    fShape.MoveOrigin(
        PlanePoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f));
    Invalidate();
}
