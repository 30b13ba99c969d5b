#pragma once

#include "ImageRecord.h"
#include "Messenger.h"
#include "Point.h"
#include "Rect.h"
#include "View.h"

class BMenu;
class DataWindow;

// The w-plane view of an image window, and the image record it shows (see ImageRecord): the
// view adds the zoom level, the grid spacing it last drew and its links to the constants
// window and to its "Misc" menu.
//
// A mapping fills the record right after the window is made and before it is shown; from
// then on only the window's thread touches it.
class VordaneView : public BView, public ImageRecord {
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
    // Maps by the formula typed into the formula dialog, as Transform maps by a code.
    void TransformByFormula(const char* text);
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

    int32 zoomLevel;
    double gridPixels;
    DataWindow* dataWindow;
    BMenu* miscMenu;

private:
    void Zoom(double factor, int32 step);
    void ReportGrid();

    // Tells whether the constants window still lives without touching it.
    BMessenger fDataMessenger;
};
