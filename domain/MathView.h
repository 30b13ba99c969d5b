#pragma once

#include "DomainShape.h"
#include "GraphicsDefs.h"
#include "PlaneColours.h"
#include "Point.h"
#include "Rect.h"
#include "View.h"

class BMenu;
class BStringView;
class DataWindow;

// The z-plane view of the domain window. It holds the domain model: where z = 0 lies, the
// domain (a rectangle, or the circle inscribed in it) in view pixels, the scale and the zoom
// level, and the links to the constants window and to the "Misc" menu. The model members are
// public because the mapping driver, the constants window and the application read and wire
// them directly.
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
    void FrameResized(float width, float height) override;

    void ChangeShape();
    void ChangeZoomMenu();
    void Translate(double d);
    void Translate_i(double d);

    // Rewrite the corner read-outs of the constants window; the caller holds its lock.
    void DrawTopCorner();
    void DrawBottomCorner();

    // The text of a corner read-out for a pixel of this view, as "%8.4f %c%8.4f i".
    void CornerText(BPoint pixel, char* text, size_t size) const;

    // Maps the domain's boundary through a transform code into a new image window.
    void Transform(long code);
    // Maps by the formula typed into the formula dialog, as Transform maps by a code.
    void TransformByFormula(const char* text);

    // The domain as the mapping and the painter read it.
    DomainShape Shape() const;

    // The colours of the view's background and of the domain.
    static constexpr rgb_color kBackgroundColour = kPlaneBackground;
    static constexpr rgb_color kDomainColour = kRegionFill;

    BPoint origin;
    BRect domainRect;
    double pixelsPerUnit;
    int32 zoomLevel;
    double gridPixels;
    bool isRectangle;
    DataWindow* dataWindow;
    BMenu* miscMenu;
    BStringView* topCornerView;
    BStringView* botCornerView;

private:
    void Zoom(double factor);
    void MoveBy(double dx, double dy);
    void UpdateCornerReadouts();
};
