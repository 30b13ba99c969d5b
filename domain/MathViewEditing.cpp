// Editing the domain by mouse and keys: the handles of the rectangle and of the circle, the
// whole-domain drag, and the keys and the wheel as the plane windows' bindings say.

#include "domain/MathView.h"

#include "common/KitGeometry.h"
#include "common/MessageCodes.h"
#include "common/PlaneBindings.h"
#include "core/UnitScale.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Window.h"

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
    PlanePoint p[4];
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

// Applies a step of the gesture from the pointer at `before` to `now` (view pixels), in
// units, so that the domain keeps every bit however small it is in pixels.
void Apply(Gesture gesture, DomainShape* shape, BPoint now, BPoint before)
{
    const UnitScale scale(shape->origin, shape->pixelsPerUnit);
    double x;
    double y;
    scale.ToUnits(FromKit(now), &x, &y);
    // A step along the diagonal, in units: right and down the screen.
    const double d = Diagonal(now, before) / shape->pixelsPerUnit;
    DomainShape::Edges& e = shape->edges;
    switch (gesture) {
    case Gesture::MoveDomain:
        shape->MoveByPixels(now.x - before.x, now.y - before.y);
        break;
    case Gesture::LowerRight:
        e.right = x;
        e.bottom = y;
        break;
    case Gesture::UpperRight:
        e.right = x;
        e.top = y;
        break;
    case Gesture::UpperLeft:
        e.left = x;
        e.top = y;
        break;
    case Gesture::LowerLeft:
        e.left = x;
        e.bottom = y;
        break;
    case Gesture::BottomPoint:
    case Gesture::RightPoint:
        e.right += d;
        e.bottom -= d;
        break;
    case Gesture::TopPoint:
        e.left += d;
        e.top -= d;
        break;
    case Gesture::LeftPoint:
        e.left += d;
        e.bottom += d;
        break;
    }
}

} // namespace

void MathView::MouseDown(BPoint where)
{
    const PlaneBinding* binding = PlaneBindings::ForPress(kDomainWindow, this);
    if (binding == nullptr || binding->action != PlaneAction::kEditDomain ||
        !ToKit(fShape.Pixels()).Contains(where))
        return;
    rgb_color savedColour = HighColor();
    BRect bounds = Bounds();
    Gesture gesture = GestureAt(fShape, where);
    // Moving a circle erases just the circle; resizing one erases its whole bounding square,
    // which the old circle may overhang once the square has shrunk.
    bool eraseEllipse = !fShape.isRectangle && gesture == Gesture::MoveDomain;

    // While the images follow the domain they are mapped again at every step of the drag, so
    // each move of the pointer is taken as it comes (at the latest a frame later, where the
    // display cannot tell of the moves) rather than ten times a second.
    const bool following = IsFollowing();
    const bigtime_t poll = following ? 16667 : 100000;
    BPoint previous = where;
    uint32 buttons = 0;
    do {
        BPoint position;
        if (following) {
            WaitForMouse(&position, &buttons, poll);
        } else {
            snooze(poll);
            GetMouse(&position, &buttons, false);
        }
        position.ConstrainTo(bounds);
        if (position != previous) {
            SetHighColor(kBackgroundColour);
            if (eraseEllipse)
                FillEllipse(ToKit(fShape.Pixels()));
            else
                FillRect(ToKit(fShape.Pixels()));
            Apply(gesture, &fShape, position, previous);
            SetHighColor(kDomainColour);
            if (fShape.isRectangle)
                FillRect(ToKit(fShape.Pixels()));
            else
                FillEllipse(ToKit(fShape.Pixels()));
            previous = position;
            OfferDomain();
            // The step reaches the screen now, with the images that follow it, not at the
            // next read of the pointer.
            Flush();
        }
    } while (buttons != 0);

    if (fConstants.ShowCorners(fShape))
        SetHighColor(savedColour);
    Invalidate();
}

void MathView::KeyDown(const char* bytes, int32 numBytes)
{
    if (const PlaneBinding* binding =
            PlaneBindings::ForKeyDown(kDomainWindow, this, bytes, numBytes))
        Act(*binding);
}

void MathView::MessageReceived(BMessage* message)
{
    if (!PlaneBindings::TakeWheel(kDomainWindow, message, &fWheelRest,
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
    fShape.MoveByPixels(dx, dy);
    fConstants.ShowCorners(fShape);
    Invalidate();
}

void MathView::Zoom(double factor)
{
    fShape.Zoom(factor);
    zoomLevel += factor > 1 ? 1 : -1;
    ChangeZoomMenu();
    Invalidate();
}
