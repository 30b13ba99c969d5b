#include "kit/interface/Painter.h"

#include "kit/interface/EllipseOutline.h"
#include "kit/interface/Font.h"
#include "kit/interface/HairlineMask.h"
#include "kit/interface/PathClipper.h"
#include "kit/interface/PathSimplifier.h"
#include "kit/interface/SvgTextLayer.h"
#include "kit/interface/TextEngine.h"
#include "kit/interface/TextLock.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Device coordinates. Pixel (i, j) of the surface is the unit square [i, i + 1) x [j, j + 1)
// in cairo's coordinates, and a view coordinate v lands at (v + origin + 0.5) times the scale,
// the centre of its unit's pixels. Rectangles are rounded to whole pixels first (halves up), so a
// rectangle with whole edges covers exactly the pixels from its left to its right edge inclusive.

namespace {

constexpr double kMaxPenSize = 4096;
constexpr double kPi = 3.14159265358979323846;
// How far, in pixels, an outline may stray from the vertices it was given when finely sampled
// curves are thinned out: a twentieth of a pixel changes no edge pixel by more than a few
// levels.
constexpr double kTolerance = 0.05;

bool Finite(BRect rect)
{
    return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
           std::isfinite(rect.bottom);
}

bool Inside(double left, double top, double right, double bottom, double boxLeft, double boxTop,
            double boxRight, double boxBottom)
{
    return left >= boxLeft && right <= boxRight && top >= boxTop && bottom <= boxBottom;
}

} // namespace

Painter::Painter(cairo_surface_t* surface, double scale)
    : fContext(nullptr), fSurface(surface), fOrigin(0, 0), fVisible{0, 0, 0, 0},
      fScale(std::isfinite(scale) && scale > 0 ? scale : 1), fOriginValid(true),
      fAlphaBlending(false), fHairlines(std::make_unique<HairlineMask>())
{
    if (fSurface != nullptr)
        cairo_surface_reference(fSurface);
    fContext = cairo_create(fSurface);
    // A fresh context's clip is the whole surface.
    fSurfaceBox = PixelBox{0, 0, 0, 0};
    if (cairo_status(fContext) == CAIRO_STATUS_SUCCESS) {
        cairo_clip_extents(fContext, &fSurfaceBox.left, &fSurfaceBox.top, &fSurfaceBox.right,
                           &fSurfaceBox.bottom);
    }
    SetClip(BRect(static_cast<float>(fSurfaceBox.left), static_cast<float>(fSurfaceBox.top),
                  static_cast<float>(fSurfaceBox.right - 1),
                  static_cast<float>(fSurfaceBox.bottom - 1)));
}

Painter::~Painter()
{
    cairo_destroy(fContext);
    if (fSurface != nullptr)
        cairo_surface_destroy(fSurface);
}

void Painter::SetOrigin(BPoint origin)
{
    // An origin that is not a number would put everything nowhere; draw nothing until a real
    // one is set.
    fOriginValid = std::isfinite(origin.x) && std::isfinite(origin.y);
    if (fOriginValid)
        fOrigin = origin;
}

void Painter::SetClip(BRect clip)
{
    fClip = clip;
    fVisible = PixelBox{0, 0, 0, 0};
    if (Finite(clip) && clip.IsValid()) {
        fVisible.left = std::max(fSurfaceBox.left, Edge(std::floor(clip.left + 0.5)));
        fVisible.top = std::max(fSurfaceBox.top, Edge(std::floor(clip.top + 0.5)));
        fVisible.right = std::min(fSurfaceBox.right, Edge(std::floor(clip.right + 0.5) + 1));
        fVisible.bottom = std::min(fSurfaceBox.bottom, Edge(std::floor(clip.bottom + 0.5) + 1));
        if (fVisible.right < fVisible.left || fVisible.bottom < fVisible.top)
            fVisible = PixelBox{0, 0, 0, 0};
    }
    ApplyClip();
}

void Painter::ApplyClip()
{
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_reset_clip(fContext);
    cairo_new_path(fContext);
    cairo_rectangle(fContext, fVisible.left, fVisible.top, fVisible.right - fVisible.left,
                    fVisible.bottom - fVisible.top);
    cairo_clip(fContext);
}

void Painter::Recover()
{
    // A context in an error state draws nothing ever after, so start a new one.
    cairo_destroy(fContext);
    fContext = cairo_create(fSurface);
    ApplyClip();
}

bool Painter::Ready()
{
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS || !fOriginValid)
        return false;
    if (fVisible.right <= fVisible.left || fVisible.bottom <= fVisible.top)
        return false;
    // Someone drawing through Context() may have left a transformation or a path behind.
    cairo_identity_matrix(fContext);
    cairo_new_path(fContext);
    return true;
}

void Painter::SetColor(rgb_color color)
{
    if (fAlphaBlending) {
        cairo_set_source_rgba(fContext, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0);
    } else {
        cairo_set_source_rgb(fContext, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    }
}

double Painter::ValidPenSize(float penSize)
{
    // Be's pen size 0 means the thinnest line there is, which on pixels is one pixel.
    if (!std::isfinite(penSize) || penSize < 1)
        return 1;
    return std::min(static_cast<double>(penSize), kMaxPenSize);
}

bool Painter::PixelBlock(BRect rect, PixelBox* block) const
{
    if (!Finite(rect) || !rect.IsValid())
        return false;
    block->left = Edge(std::floor(rect.left + fOrigin.x + 0.5));
    block->top = Edge(std::floor(rect.top + fOrigin.y + 0.5));
    block->right = Edge(std::floor(rect.right + fOrigin.x + 0.5) + 1);
    block->bottom = Edge(std::floor(rect.bottom + fOrigin.y + 0.5) + 1);
    return true;
}

Painter::PixelBox Painter::Margin(double penSize) const
{
    // Far enough out that a stroke along the border, with its widest miter, stays out of view.
    double margin = 6 * penSize + 4;
    return PixelBox{fVisible.left - margin, fVisible.top - margin, fVisible.right + margin,
                    fVisible.bottom + margin};
}

void Painter::FillBox(PixelBox box)
{
    // Axis-aligned boxes can be clamped exactly; anything beyond the clip is not drawn anyway.
    double left = std::max(box.left, fVisible.left - 1);
    double top = std::max(box.top, fVisible.top - 1);
    double right = std::min(box.right, fVisible.right + 1);
    double bottom = std::min(box.bottom, fVisible.bottom + 1);
    if (right <= left || bottom <= top)
        return;
    cairo_rectangle(fContext, left, top, right - left, bottom - top);
}

void Painter::FillRect(BRect rect, rgb_color color)
{
    PixelBox block;
    if (!PixelBlock(rect, &block) || !Ready())
        return;
    FillBox(block);
    SetColor(color);
    cairo_fill(fContext);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::StrokeRect(BRect rect, rgb_color color, float penSize)
{
    PixelBox block;
    if (!PixelBlock(rect, &block) || !Ready())
        return;
    // The ring straddles the block's outermost pixels: a pen of w pixels reaches (w - 1) / 2
    // pixels out and the rest in, so a pen of 1 paints exactly the outer ring of the block.
    double width = std::max(1.0, std::round(ValidPenSize(penSize)));
    double out = std::floor((width - 1) / 2);
    // At a scale the ring is the one of scale 1, grown with the block.
    width = Edge(width);
    out = Edge(out);
    PixelBox outer{block.left - out, block.top - out, block.right + out, block.bottom + out};
    PixelBox inner{outer.left + width, outer.top + width, outer.right - width,
                   outer.bottom - width};
    FillBox(outer);
    if (inner.right > inner.left && inner.bottom > inner.top) {
        FillBox(inner);
        cairo_set_fill_rule(fContext, CAIRO_FILL_RULE_EVEN_ODD);
    }
    SetColor(color);
    cairo_fill(fContext);
    cairo_set_fill_rule(fContext, CAIRO_FILL_RULE_WINDING);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::AddPath(const std::vector<DevicePoint>& points, bool closed)
{
    if (points.empty())
        return;
    cairo_move_to(fContext, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); i++)
        cairo_line_to(fContext, points[i].x, points[i].y);
    if (closed)
        cairo_close_path(fContext);
}

Painter::EllipseShape Painter::EllipsePath(PixelBox block, double inset, double penSize,
                                           bool asPolygon)
{
    double left = block.left + inset;
    double top = block.top + inset;
    double right = block.right - inset;
    double bottom = block.bottom - inset;
    PixelBox box = Margin(penSize);
    if (right < box.left || left > box.right || bottom < box.top || top > box.bottom)
        return EllipseShape::kNone;
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double a = (right - left) / 2, b = (bottom - top) / 2;
    if (Inside(left, top, right, bottom, box.left, box.top, box.right, box.bottom)) {
        if (!asPolygon) {
            // Of view size: cairo's own arc is exact and quick. Both half-axes are positive.
            cairo_save(fContext);
            cairo_translate(fContext, cx, cy);
            cairo_scale(fContext, a, b);
            cairo_arc(fContext, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(fContext);
            return EllipseShape::kArc;
        }
        // Chords of this angle stay within the tolerance of the curve.
        double step = std::min(kPi / 4, 2 * std::sqrt(2 * kTolerance / std::max(a, b)));
        int count = static_cast<int>(std::ceil(2 * kPi / step));
        fClipped.clear();
        for (int i = 0; i < count; i++) {
            double angle = 2 * kPi * i / count;
            fClipped.push_back(DevicePoint{cx + a * std::cos(angle), cy + b * std::sin(angle)});
        }
        return EllipseShape::kPolygon;
    }
    EllipseOutline(left, top, right, bottom)
        .Build(box.left, box.top, box.right, box.bottom, fPoints);
    PathClipper(box.left, box.top, box.right, box.bottom).Clip(fPoints, true, fClipped);
    if (!asPolygon) {
        PathSimplifier::Simplify(fClipped, true, kTolerance, fPoints);
        AddPath(fPoints, true);
    }
    return EllipseShape::kPolygon;
}

void Painter::FillEllipse(BRect rect, rgb_color color)
{
    PixelBox block;
    if (!PixelBlock(rect, &block) || !Ready())
        return;
    if (!DrawsPixels()) {
        // A vector picture keeps the true curve.
        SetColor(color);
        EllipsePath(block, 0, 1, false);
        cairo_fill(fContext);
        if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
            Recover();
        return;
    }
    // Whole pixels only, as FillRect paints: a pixel is filled when its centre lies inside the
    // ellipse. A shape dragged about is erased by filling it again in the background colour,
    // and an edge pixel covered only in part would keep a faint ring of the old colour at
    // every place it passed. Row by row, so that a huge ellipse costs only its visible rows
    // and its visible part is exactly what the whole one paints there.
    double cx = (block.left + block.right) / 2, cy = (block.top + block.bottom) / 2;
    double a = (block.right - block.left) / 2, b = (block.bottom - block.top) / 2;
    double firstRow = std::max(block.top, fVisible.top);
    double endRow = std::min(block.bottom, fVisible.bottom);
    for (double row = firstRow; row < endRow; row++) {
        double t = (row + 0.5 - cy) / b;
        double reach = 1 - t * t;
        if (!(reach > 0))
            continue;
        double half = a * std::sqrt(reach);
        // Columns whose centres x + 0.5 lie strictly within half of cx.
        double left = std::max(std::floor(cx - half - 0.5) + 1, fVisible.left);
        double right = std::min(std::ceil(cx + half - 0.5), fVisible.right);
        if (right > left)
            cairo_rectangle(fContext, left, row, right - left, 1);
    }
    SetColor(color);
    cairo_fill(fContext);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::StrokeEllipse(BRect rect, rgb_color color, float penSize)
{
    PixelBox block;
    if (!PixelBlock(rect, &block) || !Ready())
        return;
    const bool hairline = ValidPenSize(penSize) == 1;
    double pen = ValidPenSize(penSize) * fScale;
    // The pen runs inside the block, so its outer edge is the edge FillEllipse would paint.
    // Where the pen is as wide as the ellipse the ring is the whole ellipse.
    double inset = pen / 2;
    SetColor(color);
    if (block.right - block.left <= pen || block.bottom - block.top <= pen) {
        EllipsePath(block, 0, pen, false);
        cairo_fill(fContext);
    } else if (hairline && DrawsPixels()) {
        if (EllipsePath(block, inset, pen, true) == EllipseShape::kPolygon && fClipped.size() > 1)
            StrokeHairlines(fClipped, true);
    } else {
        EllipsePath(block, inset, pen, false);
        cairo_set_line_width(fContext, pen);
        cairo_stroke(fContext);
    }
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::FillPolygon(const BPoint* points, int32_t count, rgb_color color)
{
    if (points == nullptr || count < 3 || !Ready())
        return;
    fPoints.clear();
    for (int32_t i = 0; i < count; i++) {
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
            fPoints.push_back(DevicePoint{ToDeviceX(points[i].x), ToDeviceY(points[i].y)});
    }
    if (fPoints.size() < 3)
        return;
    PixelBox box = Margin(1);
    PathClipper(box.left, box.top, box.right, box.bottom).Clip(fPoints, true, fClipped);
    // Cairo's filling pays for every edge, and an outline sampled a pixel apart has many.
    PathSimplifier::Simplify(fClipped, true, kTolerance, fPoints);
    if (fPoints.size() < 3)
        return;
    AddPath(fPoints, true);
    cairo_set_fill_rule(fContext, CAIRO_FILL_RULE_WINDING);
    SetColor(color);
    cairo_fill(fContext);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::StrokeDevicePath(const std::vector<DevicePoint>& points, bool closed, rgb_color color,
                               double pen)
{
    SetColor(color);
    bool single = std::all_of(points.begin(), points.end(),
                              [&points](const DevicePoint& p) { return p == points[0]; });
    if (single) {
        // A single point is a dot the size of the pen, centred on its pixel.
        double half = pen / 2;
        DevicePoint p = points[0];
        PixelBox visible = Margin(pen);
        if (p.x < visible.left || p.x > visible.right || p.y < visible.top || p.y > visible.bottom)
            return;
        cairo_rectangle(fContext, p.x - half, p.y - half, pen, pen);
        cairo_fill(fContext);
        return;
    }
    PixelBox box = Margin(pen);
    PathClipper(box.left, box.top, box.right, box.bottom)
        .Clip(points, closed && points.size() > 2, fClipped);
    if (fClipped.size() < 2) {
        // Everything collapsed onto one border point: nothing of it is in view.
        return;
    }
    // For a few long edges cairo's stroker costs little; outlines of many short edges are
    // where drawing the pixels directly pays.
    constexpr size_t kHairlineMinimum = 8;
    if (pen == fScale && fClipped.size() >= kHairlineMinimum && DrawsPixels()) {
        StrokeHairlines(fClipped, closed && points.size() > 2);
        return;
    }
    AddPath(fClipped, closed && points.size() > 2);
    cairo_set_line_width(fContext, pen);
    cairo_set_line_join(fContext, CAIRO_LINE_JOIN_MITER);
    // Square caps make a line cover both of its end pixels.
    cairo_set_line_cap(fContext, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(fContext);
}

bool Painter::DrawsPixels() const
{
    // One-pixel outlines are painted pixel by pixel only on pixel surfaces drawn one to one; on
    // vector surfaces (SVG, PDF) a stroke stays a stroke, so the picture scales cleanly, and so
    // it does on a pixel surface drawn at a larger scale, whose pixels are finer than the view's.
    cairo_surface_t* target = cairo_get_target(fContext);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    double x = 1;
    double y = 1;
    cairo_surface_get_device_scale(target, &x, &y);
    return x == 1 && y == 1;
}

void Painter::StrokeHairlines(const std::vector<DevicePoint>& points, bool closed)
{
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const DevicePoint& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The points lie within the margin box, so these are small whole numbers.
    int maskLeft = static_cast<int>(std::max(fVisible.left, std::floor(left - 2)));
    int maskTop = static_cast<int>(std::max(fVisible.top, std::floor(top - 2)));
    int maskRight = static_cast<int>(std::min(fVisible.right, std::ceil(right + 2)));
    int maskBottom = static_cast<int>(std::min(fVisible.bottom, std::ceil(bottom + 2)));
    fHairlines->Reset(maskLeft, maskTop, maskRight, maskBottom, fScale);
    if (fHairlines->IsEmpty())
        return;
    fHairlines->AddPolyline(points, closed, kTolerance);
    fHairlines->Paint(fContext);
}

void Painter::StrokePolygon(const BPoint* points, int32_t count, bool closed, rgb_color color,
                            float penSize)
{
    if (points == nullptr || count < 1 || !Ready())
        return;
    fPoints.clear();
    for (int32_t i = 0; i < count; i++) {
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
            fPoints.push_back(DevicePoint{ToDeviceX(points[i].x), ToDeviceY(points[i].y)});
    }
    if (fPoints.empty())
        return;
    StrokeDevicePath(fPoints, closed, color, ValidPenSize(penSize) * fScale);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

void Painter::StrokeLine(BPoint from, BPoint to, rgb_color color, float penSize)
{
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y) || !Ready())
        return;
    fPoints.clear();
    fPoints.push_back(DevicePoint{ToDeviceX(from.x), ToDeviceY(from.y)});
    fPoints.push_back(DevicePoint{ToDeviceX(to.x), ToDeviceY(to.y)});
    StrokeDevicePath(fPoints, false, color, ValidPenSize(penSize) * fScale);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}

float Painter::DrawString(const char* text, int32_t length, BPoint baseline, const BFont& font,
                          rgb_color color)
{
    if (text == nullptr || length <= 0)
        return 0;
    size_t bytes = strnlen(text, static_cast<size_t>(length));
    if (bytes == 0)
        return 0;

    TextLock lock;
    PangoLayout* layout = TextEngine::NewLayout(font, text, bytes);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    float width = TextEngine::ToPixels(logical.width);
    double ascent = TextEngine::ToPixels(pango_layout_get_baseline(layout));

    // The pen point's pixel is the first column of the text and the row its base line sits on:
    // glyphs stand on the bottom edge of that row.
    double x = (baseline.x + fOrigin.x) * fScale;
    double y = (baseline.y + fOrigin.y + 1) * fScale;
    // Text far from the view is not drawn: its glyphs would reach cairo beyond the range its
    // coordinates can hold. Whatever the rotation, the text lies within this distance.
    double reach = (width + TextEngine::ToPixels(logical.height) + font.Size()) * fScale;
    if (NearView(x, y, reach) && Ready()) {
        cairo_save(fContext);
        SetColor(color);
        cairo_translate(fContext, x, y);
        if (fScale != 1)
            cairo_scale(fContext, fScale, fScale);
        if (font.Rotation() != 0)
            cairo_rotate(fContext, -font.Rotation() * kPi / 180);
        if (font.Shear() != 90) {
            double angle = font.Shear() * kPi / 180;
            cairo_matrix_t shear;
            cairo_matrix_init(&shear, 1, 0, -std::cos(angle) / std::sin(angle), 1, 0, 0);
            cairo_transform(fContext, &shear);
        }
        SvgTextLayer::Note(fContext, text, bytes, 0, 0, font.Size());
        cairo_move_to(fContext, 0, -ascent);
        pango_cairo_show_layout(fContext, layout);
        // Restoring drops the context's hold on the glyphs' font, which must happen under the
        // text lock.
        cairo_restore(fContext);
        if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
            Recover();
    }
    g_object_unref(layout);
    return width;
}

bool Painter::NearView(double x, double y, double reach) const
{
    return std::isfinite(x) && std::isfinite(y) && x + reach >= fVisible.left &&
           x - reach <= fVisible.right && y + reach >= fVisible.top && y - reach <= fVisible.bottom;
}

void Painter::DrawLayout(PangoLayout* layout, BPoint leftTop, float width, float height,
                         rgb_color color)
{
    TextLock lock;
    double x = (leftTop.x + fOrigin.x) * fScale;
    double y = (leftTop.y + fOrigin.y) * fScale;
    if (!NearView(x, y, (static_cast<double>(width) + height) * fScale) || !Ready())
        return;
    cairo_save(fContext);
    SetColor(color);
    if (fScale != 1) {
        cairo_translate(fContext, x, y);
        cairo_scale(fContext, fScale, fScale);
        x = 0;
        y = 0;
    }
    cairo_move_to(fContext, x, y);
    pango_cairo_show_layout(fContext, layout);
    cairo_restore(fContext);
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS)
        Recover();
}
