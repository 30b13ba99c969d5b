#pragma once

#include "common/ConstantsLink.h"
#include "common/FollowerList.h"
#include "common/PictureItems.h"
#include "common/PlaneChoices.h"
#include "common/WindowCascade.h"
#include "core/DomainLines.h"
#include "core/DomainShape.h"
#include "core/MapChoice.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/interface/View.h"
#include "paint/PictureStyle.h"
#include "paint/PlaneColours.h"

#include <atomic>
#include <memory>

class BMenu;
class DataWindow;
struct PlaneBinding;

// The z-plane view of the domain window. It holds the domain model: the domain's shape (where
// z = 0 lies, the scale, the domain in units, a rectangle or the circle inscribed in it) and
// the zoom level, and the links to the constants window, its corner read-outs and the "Misc"
// menu, which the application wires.
//
// The domain rectangle is never reordered: a resize that drags an edge past the opposite one
// leaves it reversed, and such a rectangle simply contains no point.
class MathView : public BView {
public:
    explicit MathView(BRect frame);
    ~MathView() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    // The wheel zooms, a notch a step.
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;

    void ChangeShape();
    void ChangeZoomMenu();
    void Translate(double d);
    void Translate_i(double d);

    // The link to the constants window: the corner read-outs, written after every edit that
    // moves a corner, the grid figures, the watch for entered constants.
    void SetConstantsLink(const ConstantsLink& link) { fConstants = link; }
    const ConstantsLink& Constants() const { return fConstants; }

    // Maps the domain's boundary, by a catalogue map or a formula, into a new image window.
    void Transform(const MapChoice& map);

    // The domain as the mapping and the painter read it.
    const DomainShape& Shape() const { return fShape; }
    // Puts another domain in view, as a paste of one does, and rewrites the corner read-outs.
    void SetShape(const DomainShape& shape);

    // "Follow Domain": while it is on, the image windows mapped from the domain map their
    // steps again whenever the domain changes or constants are entered.
    bool IsFollowing() const;
    void SetFollowing(bool following);
    // Offers the domain to the image windows mapped from it, while following: when it changed
    // since it was last offered, or always (new constants).
    void OfferDomain(bool always = false);
    // The slot of a new image window mapped from the domain, before that window is shown.
    std::shared_ptr<FollowSlot> AddFollower(BWindow* follower);
    // The lines of each family that the domain shows, and that a new image carries: 0 while
    // they are hidden.
    int32 GridLinesShown() const { return gridLinesShown ? gridLineCount : 0; }

    // The window's choices ("Axes", "Print Palette", "Grid Lines" and their number, "Follow
    // Domain"), and setting them all, which draws anew.
    PlaneChoices Choices() const;
    void SetChoices(const PlaneChoices& choices);
    // The picture's style as the "Misc" items choose it.
    PictureStyle Style() const;

    // The colours of the view's background and of the domain.
    static constexpr rgb_color kBackgroundColour = kPlaneBackground;
    static constexpr rgb_color kDomainColour = kRegionFill;

    int32 zoomLevel;
    double gridPixels;
    // The constants window, only as the mapping reads its constants and hands it to the
    // image windows; this view writes to it through its ConstantsLink alone.
    DataWindow* dataWindow;
    BMenu* miscMenu;
    // Off at start, so that the domain looks as it always has.
    bool gridLinesShown = false;
    int32 gridLineCount = DomainLines::kStart;
    // Off at start too; a new image takes them as they stand.
    PictureItems::Choices pictureChoices;

private:
    // Does what a key, wheel notch or press of the domain window's bindings asks.
    void Act(const PlaneBinding& binding);
    void Zoom(double factor);
    void MoveBy(double dx, double dy);

    DomainShape fShape;
    ConstantsLink fConstants;
    // Shared with every image window below the domain, which reads it from its own thread.
    std::shared_ptr<std::atomic<bool>> fFollowing = std::make_shared<std::atomic<bool>>(false);
    DomainShape fOffered = {};
    // The part of a wheel notch not yet zoomed by.
    float fWheelRest = 0;
    FollowerList fFollowers;
    // Where the next image window of the domain opens.
    WindowCascade fImageCascade;
};
