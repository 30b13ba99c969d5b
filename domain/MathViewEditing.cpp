// Editing the domain by mouse and keys: the handles of the rectangle and of the circle, the
// whole-domain drag, and the keys and the wheel as the plane windows' bindings say.

#include "MathView.h"

#include "DataWindow.h"
#include "MessageCodes.h"
#include "PlaneBindings.h"
#include "UnitScale.h"

#include "Application.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "OS.h"
#include "Window.h"

namespace {

// How far the mouse has moved along the diagonal: a circle handle grows the bounding square
// by the same amount in both directions, so the circle stays a circle.
float Diagonal(BPoint now, BPoint before)
{
    return ((now.x - before.x) + (now.y - before.y)) * 0.5f;
}

enum class Gesture {
    MoveDomain,
    LowerRight,
    UpperRight,
    UpperLeft,
    LowerLeft,
    BottomPoint,
    RightPoint,
    TopPoint,
    LeftPoint,
};

Gesture GestureAt(const DomainShape& shape, BPoint where)
{
    // The handles sit inside the domain at its special points.
    BPoint p[4];
    shape.SpecialPixels(p);
    struct Zone {
        BRect area;
        Gesture gesture;
    };
    const Zone rectangleZones[] = {
        {BRect(p[1].x - 4, p[1].y - 4, p[1].x, p[1].y), Gesture::LowerRight},
        {BRect(p[2].x - 4, p[2].y, p[2].x, p[2].y + 4), Gesture::UpperRight},
        {BRect(p[3].x, p[3].y, p[3].x + 4, p[3].y + 4), Gesture::UpperLeft},
        {BRect(p[0].x, p[0].y - 4, p[0].x + 4, p[0].y), Gesture::LowerLeft},
    };
    const Zone circleZones[] = {
        {BRect(p[0].x - 2, p[0].y - 4, p[0].x + 2, p[0].y), Gesture::BottomPoint},
        {BRect(p[1].x - 4, p[1].y - 2, p[1].x, p[1].y + 2), Gesture::RightPoint},
        {BRect(p[2].x - 2, p[2].y, p[2].x + 2, p[2].y + 4), Gesture::TopPoint},
        {BRect(p[3].x, p[3].y - 2, p[3].x + 4, p[3].y + 2), Gesture::LeftPoint},
    };
    for (const Zone& zone : shape.isRectangle ? rectangleZones : circleZones) {
        if (zone.area.Contains(where))
            return zone.gesture;
    }
    return Gesture::MoveDomain;
}

void Apply(Gesture gesture, BRect* domain, BPoint now, BPoint before)
{
    float d = Diagonal(now, before);
    switch (gesture) {
    case Gesture::MoveDomain:
        domain->OffsetBy(now.x - before.x, now.y - before.y);
        break;
    case Gesture::LowerRight:
        domain->right = now.x;
        domain->bottom = now.y;
        break;
    case Gesture::UpperRight:
        domain->right = now.x;
        domain->top = now.y;
        break;
    case Gesture::UpperLeft:
        domain->left = now.x;
        domain->top = now.y;
        break;
    case Gesture::LowerLeft:
        domain->left = now.x;
        domain->bottom = now.y;
        break;
    case Gesture::BottomPoint:
    case Gesture::RightPoint:
        domain->right += d;
        domain->bottom += d;
        break;
    case Gesture::TopPoint:
        domain->left += d;
        domain->top += d;
        break;
    case Gesture::LeftPoint:
        domain->left += d;
        domain->bottom -= d;
        break;
    }
}

} // namespace

void MathView::MouseDown(BPoint where)
{
    const PlaneBinding* binding = PlaneBindings::ForPress(kDomainWindowInput, this);
    if (binding == nullptr || binding->action != PlaneAction::kEditDomain ||
        !domainRect.Contains(where))
        return;
    rgb_color savedColour = HighColor();
    BRect bounds = Bounds();
    Gesture gesture = GestureAt(Shape(), where);
    // Moving a circle erases just the circle; resizing one erases its whole bounding square,
    // which the old circle may overhang once the square has shrunk.
    bool eraseEllipse = !isRectangle && gesture == Gesture::MoveDomain;

    // While the images follow the domain they are mapped again at every step of the drag, so
    // the mouse is then read at the frame rate rather than ten times a second.
    const bigtime_t poll = IsFollowing() ? 16667 : 100000;
    BPoint previous = where;
    uint32 buttons = 0;
    do {
        snooze(poll);
        BPoint position;
        GetMouse(&position, &buttons, false);
        position.ConstrainTo(bounds);
        if (position != previous) {
            SetHighColor(kBackgroundColour);
            if (eraseEllipse)
                FillEllipse(domainRect);
            else
                FillRect(domainRect);
            Apply(gesture, &domainRect, position, previous);
            SetHighColor(kDomainColour);
            if (isRectangle)
                FillRect(domainRect);
            else
                FillEllipse(domainRect);
            previous = position;
            OfferDomain();
        }
    } while (buttons != 0);

    if (dataWindow && dataWindow->LockLooper()) {
        DrawTopCorner();
        DrawBottomCorner();
        SetHighColor(savedColour);
        dataWindow->UnlockLooper();
    }
    Invalidate();
}

void MathView::KeyDown(const char* bytes, int32 numBytes)
{
    if (const PlaneBinding* binding =
            PlaneBindings::ForKeyDown(kDomainWindowInput, this, bytes, numBytes))
        Act(*binding);
}

void MathView::MessageReceived(BMessage* message)
{
    if (!PlaneBindings::TakeWheel(kDomainWindowInput, message, &fWheelRest,
                                  [this](const PlaneBinding& binding) { Act(binding); }))
        BView::MessageReceived(message);
}

void MathView::Act(const PlaneBinding& binding)
{
    switch (binding.action) {
    case PlaneAction::kZoomIn:
        Zoom(UnitScale::kZoomFactor);
        break;
    case PlaneAction::kZoomOut:
        Zoom(1 / UnitScale::kZoomFactor);
        break;
    case PlaneAction::kNudge:
        MoveBy(binding.dx, binding.dy);
        break;
    case PlaneAction::kShowKeys:
        be_app->PostMessage(kKeysHelpCommand);
        break;
    case PlaneAction::kEditDomain:
    case PlaneAction::kPan:
        break;
    }
}

void MathView::MoveBy(double dx, double dy)
{
    domainRect.left = float(domainRect.left + dx);
    domainRect.right = float(domainRect.right + dx);
    domainRect.top = float(domainRect.top + dy);
    domainRect.bottom = float(domainRect.bottom + dy);
    UpdateCornerReadouts();
    Invalidate();
}

void MathView::Zoom(double factor)
{
    DomainShape shape = Shape();
    shape.Zoom(factor);
    pixelsPerUnit = shape.pixelsPerUnit;
    domainRect = shape.domainRect;
    zoomLevel += factor > 1 ? 1 : -1;
    ChangeZoomMenu();
    Invalidate();
}
