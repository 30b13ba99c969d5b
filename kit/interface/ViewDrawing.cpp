// BView's drawing: the shapes, text, and drawing the view tree for an update.

#include "kit/interface/View.h"

#include "kit/interface/Painter.h"
#include "kit/interface/Polygon.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowPort.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace {

// DrawWithPattern asks with 0xff (all high colour) and 0x00 (all low colour); both cases need no
// mask and a single pass.
bool IsSolid(const pattern& p, uint8 fill)
{
    for (uint8 row : p.data) {
        if (row != fill)
            return false;
    }
    return true;
}

// An 8 x 8 mask of the pattern's set bits, repeated over the window from its left top pixel.
cairo_pattern_t* PatternMask(const pattern& p)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are written directly and for
    // cairo_surface_mark_dirty afterwards; otherwise it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 8; y++) {
        // The high bit is the leftmost cell: a row of 0xa0 gives 255 at x = 0 and x = 2 and 0
        // elsewhere. Rows lie `stride` bytes apart, which may be more than 8.
        for (int x = 0; x < 8; x++)
            data[y * stride + x] = (p.data[y] & (0x80 >> x)) != 0 ? 255 : 0;
    }
    cairo_surface_mark_dirty(surface);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(surface);
    // The cairo pattern holds its own reference to the surface, so this drops only the local one.
    // The caller destroys the returned pattern.
    cairo_surface_destroy(surface);
    cairo_pattern_set_extend(mask, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    return mask;
}

} // namespace

// The nearest painter up the tree wins. ViewPictureWriter sets fOffscreen on just the view it was
// handed, and the views below find the painter through this walk.
Painter* BView::OffscreenPainter() const
{
    for (const BView* v = this; v != nullptr; v = v->fParent) {
        if (v->fOffscreen != nullptr)
            return v->fOffscreen;
    }
    return nullptr;
}

// True while drawing goes to a picture, by either route of ViewPictureWriter::DrawOnto: a painter
// set in the tree, or a redirected window port.
bool BView::IsPrinting() const
{
    if (OffscreenPainter() != nullptr)
        return true;
    WindowPort* port = fWindow != nullptr ? WindowPort::Of(fWindow) : nullptr;
    return port != nullptr && port->IsRedirected();
}

// The shapes and strings below pass through here first. Null means that nothing can be drawn,
// because there is no port or painter or the clip is empty, and callers must then skip drawing.
Painter* BView::PreparePainter()
{
    // A tree in no window has no update in progress, so only the views clip; its coordinates
    // "in the window" are those of its root's parent, which ConvertToWindow gives already.
    BRect clip = VisibleInWindow();
    Painter* painter = nullptr;
    if (fWindow == nullptr) {
        if (!clip.IsValid())
            return nullptr;
        painter = OffscreenPainter();
    } else {
        if (fWindow->fPort == nullptr)
            return nullptr;
        // DrawTree has narrowed fUpdateRect to this view's share of the update. Outside an update
        // the rectangle is stale and must not clip.
        if (fWindow->fInUpdate)
            clip = clip & fWindow->fUpdateRect;
        if (!clip.IsValid())
            return nullptr;
        painter = fWindow->fPort->DrawingPainter();
        if (painter != nullptr)
            fWindow->DrawnOutsideLoop();
    }
    if (painter == nullptr)
        return nullptr;
    painter->SetOrigin(ConvertToWindow(BPoint(0, 0)));
    painter->SetClip(clip);
    // The painter is shared by every view of the window, so each sets its own mode.
    painter->SetAlphaBlending(fDrawingMode == B_OP_ALPHA);
    return painter;
}

// Runs `draw` once for a solid pattern and up to twice for a mixed one, so the function must do
// nothing but draw; StrokeLine moves the pen after this call, not inside it.
template <typename DrawFunction> void BView::DrawWithPattern(const ::pattern& p, DrawFunction draw)
{
    Painter* painter = PreparePainter();
    if (painter == nullptr)
        return;
    if (IsSolid(p, 0xff)) {
        draw(painter, fHighColor);
        return;
    }
    if (IsSolid(p, 0x00)) {
        draw(painter, fLowColor);
        return;
    }
    // A mixed pattern: the shape in the low colour, then the shape in the high colour through
    // the pattern's mask.
    draw(painter, fLowColor);
    cairo_pattern_t* mask = PatternMask(p);
    if (mask == nullptr)
        return;
    cairo_t* context = painter->Context();
    // The group catches the high-coloured shape apart from the target, so that it can become the
    // source which the mask lets through only at set bits.
    cairo_push_group(context);
    draw(painter, fHighColor);
    cairo_pop_group_to_source(context);
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    // The pattern's cells are units, so it grows with the painter's scale.
    cairo_identity_matrix(context);
    if (painter->Scale() != 1)
        cairo_scale(context, painter->Scale(), painter->Scale());
    cairo_mask(context, mask);
    cairo_restore(context);
    cairo_pattern_destroy(mask);
}

void BView::StrokeLine(BPoint to, ::pattern p)
{
    StrokeLine(fPen, to, p);
}

void BView::StrokeLine(BPoint from, BPoint to, ::pattern p)
{
    DrawWithPattern(p, [&](Painter* painter, rgb_color color) {
        painter->StrokeLine(from, to, color, fPenSize);
    });
    // The pen moves even when nothing could be drawn, so a chain of StrokeLine(to) calls keeps its
    // shape when parts are clipped away.
    fPen = to;
}

void BView::StrokeRect(BRect rect, ::pattern p)
{
    DrawWithPattern(
        p, [&](Painter* painter, rgb_color color) { painter->StrokeRect(rect, color, fPenSize); });
}

void BView::FillRect(BRect rect, ::pattern p)
{
    DrawWithPattern(p, [&](Painter* painter, rgb_color color) { painter->FillRect(rect, color); });
}

void BView::StrokeEllipse(BRect rect, ::pattern p)
{
    DrawWithPattern(p, [&](Painter* painter, rgb_color color) {
        painter->StrokeEllipse(rect, color, fPenSize);
    });
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
    // Centre (50, 40) with radii 20 and 10 becomes the rectangle (30, 30, 70, 50).
    StrokeEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::FillEllipse(BRect rect, ::pattern p)
{
    DrawWithPattern(p,
                    [&](Painter* painter, rgb_color color) { painter->FillEllipse(rect, color); });
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
    FillEllipse(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::StrokePolygon(const BPolygon* polygon, bool closed, ::pattern p)
{
    if (polygon != nullptr)
        StrokePolygon(polygon->Points(), polygon->CountPoints(), closed, p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, ::pattern p)
{
    if (points == nullptr || count <= 0)
        return;
    DrawWithPattern(p, [&](Painter* painter, rgb_color color) {
        painter->StrokePolygon(points, count, closed, color, fPenSize);
    });
}

void BView::FillPolygon(const BPolygon* polygon, ::pattern p)
{
    if (polygon != nullptr)
        FillPolygon(polygon->Points(), polygon->CountPoints(), p);
}

void BView::FillPolygon(const BPoint* points, int32 count, ::pattern p)
{
    if (points == nullptr || count <= 0)
        return;
    DrawWithPattern(
        p, [&](Painter* painter, rgb_color color) { painter->FillPolygon(points, count, color); });
}

void BView::DrawString(const char* string)
{
    DrawString(string, fPen);
}

void BView::DrawString(const char* string, BPoint where)
{
    if (string != nullptr)
        DrawString(string, static_cast<int32>(std::strlen(string)), where);
}

void BView::DrawString(const char* string, int32 length)
{
    DrawString(string, length, fPen);
}

void BView::DrawString(const char* string, int32 length, BPoint where)
{
    if (string == nullptr || length <= 0)
        return;
    // `length` counts bytes and is an upper bound: "abc" with length 10 draws 3 bytes.
    length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
    // Without a painter the font measures the text instead, so the pen ends up behind it either
    // way.
    float width;
    if (Painter* painter = PreparePainter())
        width = painter->DrawString(string, length, where, fFont, fHighColor);
    else
        width = fFont.StringWidth(string, length);
    fPen = BPoint(where.x + width, where.y);
}

// Paints the view and then its children in order, so children cover their parent and later
// siblings cover earlier ones. A hidden view, or one outside the update, ends the walk for its
// whole subtree.
void BView::DrawTree(BRect updateInWindow)
{
    if (fHideLevel > 0)
        return;
    BRect area = VisibleInWindow() & updateInWindow;
    if (!area.IsValid())
        return;
    if (fViewColor != B_TRANSPARENT_COLOR) {
        if (Painter* painter = fWindow->fPort->DrawingPainter()) {
            // `area` is in window coordinates, so the origin goes back to zero; PreparePainter
            // sets the view's own origin when Draw starts drawing.
            painter->SetOrigin(BPoint(0, 0));
            painter->SetClip(area);
            painter->FillRect(area, fViewColor);
        }
    }
    if ((fFlags & B_WILL_DRAW) != 0 || fIsTopView) {
        // With an update of (0, 0, 99, 99) and a view showing at (50, 50, 149, 149), `area` is
        // (50, 50, 99, 99). PreparePainter clips to it while Draw runs, and the earlier value is
        // put back afterwards.
        BRect saved = fWindow->fUpdateRect;
        fWindow->fUpdateRect = area;
        Draw(ConvertFromWindow(area));
        fWindow->fUpdateRect = saved;
    }
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->DrawTree(updateInWindow);
}
