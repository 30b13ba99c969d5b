#pragma once

#include "common/FollowerList.h"
#include "common/PictureItems.h"
#include "common/PlaneChoices.h"
#include "core/DomainShape.h"
#include "core/ImageRecord.h"
#include "core/TransformEvaluator.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/interface/View.h"
#include "paint/PictureStyle.h"

#include <memory>
#include <optional>
#include <string>

class BMenu;
class DataWindow;
struct PlaneBinding;

// The w-plane view of an image window, and the image record it holds and shows (see
// ImageRecord): the view adds the zoom level, the grid spacing it last drew, the map its step
// maps by and its links to the constants window and to its "Misc" menu.
//
// The image opener gives the view its record right after the window is made and before it is
// shown; from then on only the window's thread touches it.
class VordaneView : public BView {
public:
    // A view with an empty record of these capacities: sample points allowed per pass, corner
    // images per pass, and how many times the mapping traverses its source boundary.
    VordaneView(BRect frame, long outlineLimit, long cornersPerPass, long passes);
    // A view showing `image`, mapped for it (0 at StartOrigin of its bounds,
    // UnitScale::kStartScale).
    VordaneView(BRect frame, std::unique_ptr<ImageRecord> image);
    ~VordaneView() override;

    VordaneView(const VordaneView&) = delete;
    VordaneView& operator=(const VordaneView&) = delete;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    // A drag with the middle button, or with Ctrl and the primary button, moves the image as
    // the "Translate Domain" items do, by as far as the mouse goes.
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    // The wheel zooms, a notch a step.
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;

    // The image the view shows.
    ImageRecord& Image() { return *fImage; }
    const ImageRecord& Image() const { return *fImage; }
    // Shows `image` from now on, placed as the view places its image: 0 at the view's centre
    // at the view's scale, as the opener maps it.
    void TakeImage(std::unique_ptr<ImageRecord> image);
    // Where 0 stands in a new image of a view of `bounds` (at UnitScale::kStartScale).
    static BPoint StartOrigin(BRect bounds);

    // Maps this image once more, by a catalogue map or a formula, into a further image window.
    void Transform(const MapChoice& map);
    void ChangeZoomMenu();
    // Moves the image by d along the real axis.
    void Translate(double d);
    // Moves the image by -d along the imaginary axis, that is d downwards on the screen.
    void Translate_i(double d);
    // The window's choices (PlaneChoices: "Grid Lines" is on only while the image carries
    // lines), and setting them, which draws anew; the image keeps its own lines' number and
    // the chain's "Follow Domain". Lines asked for in an image made without them are mapped
    // then (MapLines), when it can have them.
    PlaneChoices Choices() const;
    void SetChoices(const PlaneChoices& choices);
    // The domain an image of the domain was mapped from, with the constants it was mapped
    // with, and as many lines of each family as the domain window showed: what its lines are
    // mapped from when it was made without them, so that the image itself stays as it is.
    // Set by the opener, and again at each follow.
    void MappedFrom(const DomainShape& domain, const TransformEvaluator& constants,
                    int32 linesPerFamily);
    // Whether the image has lines, or can have them mapped: an image of the domain always
    // can; a further image carries its source's, and has none when its source had none.
    bool CanHaveLines() const;
    // The picture's style as the "Misc" items choose it.
    PictureStyle Style() const;

    // The slot of a new window mapped from this image, before that window is shown.
    std::shared_ptr<FollowSlot> AddFollower(BWindow* follower);
    // Links this image to the window it was mapped from, before this window is shown.
    void FollowFrom(std::shared_ptr<FollowSlot> source);
    // The map this step maps by, again at every follow.
    void MapBy(const MapChoice& map) { fMap = map; }
    const MapChoice& Map() const { return fMap; }
    // Maps this step again from what its source offers (kSourceChanged), keeping the view's
    // zoom and placement and the translations made here, and passes the new image on.
    void FollowSource();
    // The line the view shows over its image while it follows and cannot show the newest
    // image, or no longer follows; empty when there is none.
    const std::string& FollowNote() const { return fFollowNote; }

    // Sets `dataWindow`, while that window surely lives (a mapping is under way).
    void SetDataWindow(DataWindow* window);
    // Locks the constants window; false when it cannot be had, also once it has closed with
    // the application while this window still runs. UnlockLooper on `dataWindow` releases it.
    bool LockDataWindow() const;

    int32 zoomLevel;
    double gridPixels;
    DataWindow* dataWindow;
    BMenu* miscMenu;
    // As the window mapped from chose them; a further image takes them as they stand.
    PictureItems::Choices pictureChoices;

private:
    // Does what a key, wheel notch or press of the image windows' bindings asks.
    void Act(const PlaneBinding& binding);
    void Zoom(double factor, int32 step);
    // Moves the image by `re` units along the real axis and `down` units down the screen,
    // keeps the move for later mappings of this step and offers the moved image on.
    void MoveBy(double re, double down);
    void PanTo(BPoint where);
    void ReportGrid();
    // Whether "Follow Domain" is on for the chain this image is part of.
    bool Following() const;
    // Offers a copy of the image to the windows mapped from it.
    void OfferImage();
    // Maps the image again from its domain, with the domain's lines, by the same map and at
    // the same place; false, with the view unchanged, when it cannot.
    bool MapLines();
    // Takes a new mapping of this step as the shown image, moved as far as this window moved
    // its image and with its lines shown as `linesShown` says.
    void TakeMapping(std::unique_ptr<ImageRecord> record, bool linesShown);
    // Sets the follow note, logging a new one once; the view is drawn again when it changed.
    void SetFollowNote(const std::string& note);
    void DrawFollowNote();

    // Tells whether the constants window still lives without touching it.
    BMessenger fDataMessenger;

    std::shared_ptr<FollowSlot> fSource;
    FollowerList fFollowers;
    // How far this window has moved its image since it was mapped, in units; a new mapping
    // of its step is moved as far.
    double fMovedRe = 0;
    double fMovedIm = 0;
    std::string fFollowNote;
    std::unique_ptr<ImageRecord> fImage;
    MapChoice fMap;
    // For an image of the domain (see MappedFrom).
    std::optional<DomainShape> fDomain;
    TransformEvaluator fDomainConstants;
    int32 fDomainLines = 0;
    // The part of a wheel notch not yet zoomed by.
    float fWheelRest = 0;
    // While a drag moves the image: where the mouse was last.
    bool fPanning = false;
    BPoint fPanFrom;
};
