/*
 * Changes the domain's shape, place and origin, and keeps the Misc menu and the corner read-outs
 * in line with them. The rectangle is held in view pixels, so moves given in units are scaled
 * first, and a resize must carry rectangle and origin together. The menu, the read-outs and the
 * constants window start as null and are wired later, so they are tested before use.
 */
#include "MathView.h"

#include "DataWindow.h"
#include "MessageCodes.h"
#include "UnitScale.h"

#include "Menu.h"
#include "MenuItem.h"
#include "StringView.h"

#include <cstdio>

MathView::MathView(BRect frame)
    : BView(frame, "MathView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      pixelsPerUnit(25.0), zoomLevel(0), gridPixels(40.0), isRectangle(true), dataWindow(nullptr),
      miscMenu(nullptr), topCornerView(nullptr), botCornerView(nullptr)
{
    BRect bounds = Bounds();
    origin.Set((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
    // Start takes the origin, so the origin has to be centred first.
    domainRect = DomainShape::Start(origin).domainRect;
}

MathView::~MathView() = default;

void MathView::ChangeShape()
{
    BMenuItem* item = miscMenu ? miscMenu->FindItem(kShapeCommand) : nullptr;
    if (isRectangle) {
        isRectangle = false;
        float width = domainRect.right - domainRect.left;
        float height = domainRect.bottom - domainRect.top;
        // The circle needs a square, whose side is the mean of the two: 100 by 60 pixels becomes
        // 80 by 80, with the top left corner fixed. Switching back keeps the square.
        float side = (width + height) * 0.5f;
        domainRect.right = domainRect.left + side;
        domainRect.bottom = domainRect.top + side;
        // The label names the shape that the next choice gives. The item is found by its command,
        // so its text may change freely.
        if (item)
            item->SetLabel("Use Rectangle Shape");
    } else {
        isRectangle = true;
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
    snprintf(label, sizeof label, "Zoom level = %ld", long(zoomLevel));
    item->SetLabel(label);
}

void MathView::Translate(double d)
{
    // At 25 pixels a unit, d = 2 moves the domain 50 pixels to the right.
    domainRect.OffsetBy(float(d * pixelsPerUnit), 0);
    UpdateCornerReadouts();
    Invalidate();
}

void MathView::Translate_i(double d)
{
    domainRect.OffsetBy(0, float(d * pixelsPerUnit));
    UpdateCornerReadouts();
    Invalidate();
}

void MathView::CornerText(BPoint pixel, char* text, size_t size) const
{
    double re;
    double im;
    UnitScale(origin, pixelsPerUnit).ToUnits(pixel, &re, &im);
    float x = float(re);
    float y = float(im);
    char sign = '+';
    // The sign is printed apart from the padded size, so an imaginary part of -1.5 shows a minus,
    // two spaces and 1.5000.
    if (y < 0) {
        sign = '-';
        y = -y;
    }
    snprintf(text, size, "%8.4f %c%8.4f i", x, sign, y);
}

void MathView::DrawTopCorner()
{
    if (!topCornerView)
        return;
    char text[128];
    CornerText(domainRect.LeftTop(), text, sizeof text);
    topCornerView->SetText(text);
}

void MathView::DrawBottomCorner()
{
    if (!botCornerView)
        return;
    char text[128];
    CornerText(domainRect.RightBottom(), text, sizeof text);
    botCornerView->SetText(text);
}

void MathView::UpdateCornerReadouts()
{
    // The read-outs are written under the constants window's lock; if it cannot be taken they keep
    // their old text.
    if (dataWindow && dataWindow->LockLooper()) {
        DrawTopCorner();
        DrawBottomCorner();
        dataWindow->UnlockLooper();
    }
}

void MathView::FrameResized(float, float)
{
    BRect bounds = Bounds();
    DomainShape shape = Shape();
    shape.MoveOrigin(
        BPoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f));
    // MoveOrigin worked on a copy, so both parts are taken back; one alone would shift the domain
    // against z = 0.
    origin = shape.origin;
    domainRect = shape.domainRect;
    Invalidate();
}
