#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class BFont;
class HairlineMask;
class TextLayout;
struct DevicePoint;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Draws the toolkit's shapes and text into a cairo image surface. A BView draws through one
// Painter set to its place in the window: coordinates given to the Painter are the view's own,
// offset by `origin` and clipped to `clip` (both in surface pixels).
//
// Integer coordinates are pixel centres. Nothing a caller passes can break the drawing:
// non-finite vertices are skipped (shapes with a non-finite edge are not drawn), far
// coordinates are clipped before cairo sees them, huge ellipses draw only their visible part,
// and the cairo context is never left in an error state.
//
// A Painter may draw at a scale: `scale` surface pixels a unit, so that a window's views draw
// sharply on a dense screen. Everything a caller gives stays in units (origin and clip too),
// and the picture is the one drawn at scale 1 made `scale` times larger, drawn at the
// surface's resolution: whole-unit edges fall on whole pixels, pens, text and one-unit lines
// grow with it. At scale 1 no coordinate changes.
//
// Shapes are antialiased except where they fall on whole pixels. Pen sizes below 1, and those
// that are not numbers, draw as 1; one-pixel outlines are drawn by the Painter itself (see
// HairlineMask), thicker ones by cairo with mitred joints. A Painter belongs to one thread at a
// time; Painters on different surfaces draw shapes fully in parallel.
class Painter {
public:
    explicit Painter(cairo_surface_t* surface, double scale = 1);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Surface pixels a unit.
    double Scale() const { return fScale; }

    // Where the view's (0, 0) lies on the surface, and the part of the surface (in units, the
    // surface's pixels at scale 1, inclusive edges) that drawing may touch.
    void SetOrigin(BPoint origin);
    void SetClip(BRect clip);

    // Rectangles have inclusive edges, rounded to whole pixels (halves up):
    // FillRect(BRect(0, 0, 3, 3)) paints exactly a 4 x 4 block with no blending, and
    // StrokeRect paints that block's outermost ring. A reversed rectangle draws nothing.
    void FillRect(BRect rect, rgb_color color);
    void StrokeRect(BRect rect, rgb_color color, float penSize = 1);
    // Ellipses are inscribed in the same block of pixels that FillRect(rect) would paint.
    void FillEllipse(BRect rect, rgb_color color);
    void StrokeEllipse(BRect rect, rgb_color color, float penSize = 1);
    // Polygons fill with the non-zero winding rule; StrokePolygon closes the outline when
    // `closed` is set.
    void FillPolygon(const BPoint* points, int32_t count, rgb_color color);
    void StrokePolygon(const BPoint* points, int32_t count, bool closed, rgb_color color,
                       float penSize = 1);
    // Paints both end pixels.
    void StrokeLine(BPoint from, BPoint to, rgb_color color, float penSize = 1);
    // Draws UTF-8 text with `baseline` on the text's base line at the left of the first glyph:
    // the glyphs stand on the row of that pixel and start at its column. Returns the width of
    // the text (also when none of it is visible), by which the pen moves on.
    float DrawString(const char* text, int32_t length, BPoint baseline, const BFont& font,
                     rgb_color color);

    // Colours are drawn opaque by default, as the toolkit's B_OP_COPY drawing mode does; with
    // alpha blending on, their alpha blends them over what is there.
    void SetAlphaBlending(bool blending) { fAlphaBlending = blending; }
    bool AlphaBlending() const { return fAlphaBlending; }

    // The context, for callers that draw with cairo themselves (images, for instance); its
    // coordinates are the surface's pixels, Scale() to a unit. Leave it as you found it; the
    // Painter repairs it if it is left in an error state.
    cairo_t* Context() const { return fContext; }

private:
    friend class TextLayout;

    // Draws a laid-out text block with its top-left corner at the top-left corner of the
    // pixel `leftTop`. Called with the text lock held.
    void DrawLayout(PangoLayout* layout, BPoint leftTop, float width, float height,
                    rgb_color color);
    bool NearView(double x, double y, double reach) const;

    // The visible part of the surface in device pixels, [left, right) x [top, bottom).
    struct PixelBox {
        double left;
        double top;
        double right;
        double bottom;
    };

    bool Ready();
    void Recover();
    void ApplyClip();
    void SetColor(rgb_color color);
    double ToDeviceX(double x) const { return (x + fOrigin.x + 0.5) * fScale; }
    double ToDeviceY(double y) const { return (y + fOrigin.y + 0.5) * fScale; }
    // A whole-unit edge as the whole-pixel edge of the surface nearest it.
    double Edge(double unitEdge) const
    {
        return fScale == 1 ? unitEdge : std::round(unitEdge * fScale);
    }
    bool PixelBlock(BRect rect, PixelBox* block) const;
    PixelBox Margin(double penSize) const;
    void FillBox(PixelBox box);
    // Puts the ellipse inscribed in `block` less `inset` on all sides on the context's path
    // (or, asPolygon, into fClipped): cairo's arc when it is of view size, else the polygon of
    // its part near the view.
    enum class EllipseShape { kNone, kArc, kPolygon };
    EllipseShape EllipsePath(PixelBox block, double inset, double penSize, bool asPolygon);
    void AddPath(const std::vector<DevicePoint>& points, bool closed);
    void FillOrStroke(bool closed, bool fill, double penSize);
    void StrokeDevicePath(const std::vector<DevicePoint>& points, bool closed, rgb_color color,
                          double penSize);
    bool DrawsPixels() const;
    void StrokeHairlines(const std::vector<DevicePoint>& points, bool closed);
    static double ValidPenSize(float penSize);

    cairo_t* fContext;
    cairo_surface_t* fSurface;
    BPoint fOrigin;
    BRect fClip;
    PixelBox fSurfaceBox;
    PixelBox fVisible;
    double fScale;
    bool fOriginValid;
    bool fAlphaBlending;
    // Scratch space kept between calls, so drawing an outline allocates nothing.
    std::vector<DevicePoint> fPoints;
    std::vector<DevicePoint> fClipped;
    std::unique_ptr<HairlineMask> fHairlines;
};
