#pragma once

#include "Messenger.h"
#include "Point.h"
#include "Rect.h"
#include "View.h"

class BMenu;
class BPolygon;
class DataWindow;

// The w-plane view of an image window, and the image record it shows: the image of a
// boundary under a map, kept as a polygon in view pixels for drawing and as the sample points
// in complex units for mapping again and for translation; the images of the boundary's corner
// points; the scale, zoom level and grid spacing; and what drawing needs to know of the map
// (which code made the image, how many branch copies to draw, whether the image is the outside
// of its outline).
//
// A mapping driver fills the record right after the window is made and before it is shown;
// from then on only the window's thread touches it. Vertex i of `outline` always lies at the
// pixel of `outlinePoints` entry i under the current `origin` and `pixelsPerUnit`.
class VordaneView : public BView {
public:
    // The capacities: sample points allowed per pass, corner images per pass, and how many
    // times the mapping traverses its source boundary.
    VordaneView(BRect frame, long outlineLimit, long cornersPerPass, long passes);
    ~VordaneView() override;

    VordaneView(const VordaneView&) = delete;
    VordaneView& operator=(const VordaneView&) = delete;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;

    // Maps this image once more through a transform code into a further image window.
    void Transform(long code);
    void ChangeZoomMenu();
    // Moves the image by d along the real axis.
    void Translate(double d);
    // Moves the image by -d along the imaginary axis, that is d downwards on the screen.
    void Translate_i(double d);

    // Sets `dataWindow`, while that window surely lives (a mapping is under way).
    void SetDataWindow(DataWindow* window);
    // Locks the constants window; false when it cannot be had, also once it has closed with
    // the application while this window still runs. UnlockLooper on `dataWindow` releases it.
    bool LockDataWindow() const;

    // How many entries `outlinePoints` and `cornerPoints` have room for.
    long OutlineCapacity() const { return fOutlineCapacity; }
    long CornerCapacity() const { return fCornerCapacity; }

    // The largest record any mapping may ask for. An image mapped again and again by roots that
    // wind around their branch point doubles at every step; past this size it is traced only
    // in part, with the "max pts" alert, rather than exhausting memory.
    static constexpr long kMaxOutlinePoints = 1L << 20;

    BPoint origin;
    BPolygon* outline;
    BPoint* outlinePoints;
    BPoint* cornerPoints;
    double pixelsPerUnit;
    int32 zoomLevel;
    double gridPixels;
    int32 transformCode;
    int32 copies;
    int32 outlineCount;
    int32 iteration;
    int32 cornerCount;
    bool imageOutside;
    DataWindow* dataWindow;
    BMenu* miscMenu;
    // The index in `outlinePoints` of the sample that each corner image is, so that mapping
    // the image again can carry the corner images along the same continuous walk.
    int32* cornerSamples;

private:
    // Places `outline` anew from the stored points after the scale, the origin or the points
    // changed. Working from the points in units keeps every vertex exact and lets a
    // non-finite sample (a pole on the boundary) spoil only its own vertex.
    void PlaceOutline();
    void Zoom(double factor, int32 step);
    void ReportGrid();

    long fOutlineCapacity;
    long fCornerCapacity;
    // Tells whether the constants window still lives without touching it.
    BMessenger fDataMessenger;
};
