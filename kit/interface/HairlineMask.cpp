#include "kit/interface/HairlineMask.h"

#include "kit/interface/PathSimplifier.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The area of the unit pixel centred at the origin that lies on the side p . v <= h of a line
// with unit normal v, where a >= b are |v.x| and |v.y| in some order. The pixel's extent
// along v is [-m, m] with m = (a + b) / 2: the area grows as a triangle at both ends and
// linearly between. A segment's direction and its normal share a and b, so one of these
// serves both.
class PixelArea {
public:
    PixelArea(double a, double b)
        : fHalf((a + b) / 2), fCorner((a - b) / 2), fInverseA(1 / a),
          fTriangle(b < 1e-9 ? 0 : 1 / (2 * a * b))
    {
    }

    double Half() const { return fHalf; }

    double Below(double h) const
    {
        if (h <= -fHalf)
            return 0;
        if (h >= fHalf)
            return 1;
        if (h < -fCorner) {
            double d = h + fHalf;
            return d * d * fTriangle;
        }
        if (h <= fCorner)
            return 0.5 + h * fInverseA;
        double d = fHalf - h;
        return 1 - d * d * fTriangle;
    }

    // The area within the band lo <= p . v <= hi.
    double Between(double lo, double hi) const { return Below(hi) - Below(lo); }

private:
    double fHalf;
    double fCorner;
    double fInverseA;
    double fTriangle;
};

} // namespace

void HairlineMask::Reset(int left, int top, int right, int bottom, double width)
{
    ClearTouched();
    fLineWidth = std::isfinite(width) && width > 0 ? width : 1;
    fLeft = left;
    fTop = top;
    fWidth = std::max(0, right - left);
    fHeight = std::max(0, bottom - top);
    if (IsEmpty())
        return;
    fStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, fWidth);
    size_t size = static_cast<size_t>(fStride) * static_cast<size_t>(fHeight);
    // The buffer is all zero between strokes, and so is what it grows by.
    if (fCoverage.size() < size)
        fCoverage.resize(size);
    fTilesAcross = (fWidth + kTile - 1) >> kTileShift;
    fTilesDown = (fHeight + kTile - 1) >> kTileShift;
    fTouched.assign(static_cast<size_t>(fTilesAcross) * static_cast<size_t>(fTilesDown), 0);
}

void HairlineMask::ClearTouched()
{
    for (int ty = 0; ty < fTilesDown; ty++) {
        for (int tx = 0; tx < fTilesAcross; tx++) {
            uint8_t& touched = fTouched[static_cast<size_t>(ty) * fTilesAcross + tx];
            if (touched == 0)
                continue;
            touched = 0;
            int x = tx << kTileShift;
            int width = std::min(kTile, fWidth - x);
            int yEnd = std::min(fHeight, (ty + 1) << kTileShift);
            for (int y = ty << kTileShift; y < yEnd; y++)
                std::memset(&fCoverage[static_cast<size_t>(y) * fStride + x], 0, width);
        }
    }
}

void HairlineMask::Cover(int x, int y, double coverage)
{
    x -= fLeft;
    y -= fTop;
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight || coverage <= 0)
        return;
    // Rounded down: the coverage model gives slivers of a level where the true stroke leaves
    // a pixel untouched, and those must stay untouched.
    uint8_t value = static_cast<uint8_t>(std::min(255.0, coverage * 256));
    if (value == 0)
        return;
    uint8_t& cell =
        fCoverage[static_cast<size_t>(y) * static_cast<size_t>(fStride) + static_cast<size_t>(x)];
    cell = std::max(cell, value);
    fTouched[static_cast<size_t>(y >> kTileShift) * fTilesAcross + (x >> kTileShift)] = 1;
}

void HairlineMask::AddDot(DevicePoint at)
{
    if (IsEmpty())
        return;
    double cx = at.x - 0.5;
    double cy = at.y - 0.5;
    if (fLineWidth != 1) {
        // A square as wide as the line centred on the point: its overlap with each pixel.
        double half = fLineWidth / 2;
        auto overlap = [half](int pixel, double centre) {
            return std::max(0.0, std::min(pixel + 0.5, centre + half) -
                                     std::max(pixel - 0.5, centre - half));
        };
        for (int y = static_cast<int>(std::floor(cy - half)); y <= std::ceil(cy + half); y++) {
            for (int x = static_cast<int>(std::floor(cx - half)); x <= std::ceil(cx + half); x++)
                Cover(x, y, overlap(x, cx) * overlap(y, cy));
        }
        return;
    }
    // A pixel-sized square centred on the point: its overlap with each pixel nearby.
    int x0 = static_cast<int>(std::floor(cx));
    int y0 = static_cast<int>(std::floor(cy));
    for (int y = y0; y <= y0 + 1; y++) {
        for (int x = x0; x <= x0 + 1; x++) {
            double overlap =
                std::max(0.0, 1 - std::fabs(x - cx)) * std::max(0.0, 1 - std::fabs(y - cy));
            Cover(x, y, overlap);
        }
    }
}

void HairlineMask::AddSegment(DevicePoint from, DevicePoint to)
{
    if (IsEmpty())
        return;
    // Pixel-centre coordinates: pixel i's centre is at i.
    double x0 = from.x - 0.5, y0 = from.y - 0.5;
    double x1 = to.x - 0.5, y1 = to.y - 0.5;
    double dx = x1 - x0, dy = y1 - y0;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-9) {
        AddDot(from);
        return;
    }
    double ux = dx / length, uy = dy / length;
    PixelArea area(std::max(std::fabs(ux), std::fabs(uy)), std::min(std::fabs(ux), std::fabs(uy)));
    // Pixels farther across than this from the line's centre are not touched.
    const double half = fLineWidth / 2;
    double reach = half + area.Half();

    // Walk the major axis one pixel at a time; in each column (or row) only the few pixels
    // within reach of the line, or of its extension over the end caps, can be covered.
    bool xMajor = std::fabs(dx) >= std::fabs(dy);
    double major0 = xMajor ? x0 : y0, major1 = xMajor ? x1 : y1;
    double minor0 = xMajor ? y0 : x0;
    double slope = ((xMajor ? y1 : x1) - minor0) / (major1 - major0);
    double minorReach = reach / std::max(std::fabs(ux), std::fabs(uy));
    double majorLow = std::min(major0, major1), majorHigh = std::max(major0, major1);

    int majorFirst = static_cast<int>(std::ceil(majorLow - reach));
    int majorLast = static_cast<int>(std::floor(majorHigh + reach));
    int limitFirst = xMajor ? fLeft : fTop;
    int limitLast = (xMajor ? fLeft + fWidth : fTop + fHeight) - 1;
    majorFirst = std::max(majorFirst, limitFirst);
    majorLast = std::min(majorLast, limitLast);
    for (int major = majorFirst; major <= majorLast; major++) {
        double centre = minor0 + (major - major0) * slope;
        int minorFirst = static_cast<int>(std::ceil(centre - minorReach));
        int minorLast = static_cast<int>(std::floor(centre + minorReach));
        for (int minor = minorFirst; minor <= minorLast; minor++) {
            int x = xMajor ? major : minor;
            int y = xMajor ? minor : major;
            double px = x - x0, py = y - y0;
            double s = px * ux + py * uy;            // along the segment
            double d = std::fabs(py * ux - px * uy); // across it
            // Past an end, the distance to that end: the ends are round.
            if (s < 0)
                d = std::sqrt(px * px + py * py);
            else if (s > length)
                d = std::sqrt((x - x1) * (x - x1) + (y - y1) * (y - y1));
            Cover(x, y, area.Between(-half - d, half - d));
        }
    }
}

void HairlineMask::AddPolyline(const std::vector<DevicePoint>& points, bool closed,
                               double tolerance)
{
    if (points.empty() || IsEmpty())
        return;
    closed = closed && points.size() > 2;
    PathSimplifier::Simplify(points, closed, tolerance, fVertices);
    size_t count = fVertices.size();
    if (count == 1) {
        AddDot(fVertices[0]);
        return;
    }
    for (size_t i = 1; i < count; i++)
        AddSegment(fVertices[i - 1], fVertices[i]);
    if (closed && count > 2)
        AddSegment(fVertices.back(), fVertices.front());
}

void HairlineMask::Paint(cairo_t* context)
{
    if (IsEmpty())
        return;
    // The touched tiles as a clip, one rectangle for each run of them along a row of tiles.
    cairo_save(context);
    cairo_new_path(context);
    bool any = false;
    for (int ty = 0; ty < fTilesDown; ty++) {
        const uint8_t* row = &fTouched[static_cast<size_t>(ty) * fTilesAcross];
        for (int tx = 0; tx < fTilesAcross;) {
            if (row[tx] == 0) {
                tx++;
                continue;
            }
            int end = tx;
            while (end < fTilesAcross && row[end] != 0)
                end++;
            int x = tx << kTileShift;
            int y = ty << kTileShift;
            cairo_rectangle(context, fLeft + x, fTop + y, std::min(fWidth, end << kTileShift) - x,
                            std::min(fHeight, y + kTile) - y);
            any = true;
            tx = end;
        }
    }
    if (any) {
        cairo_clip(context);
        cairo_surface_t* mask = cairo_image_surface_create_for_data(
            fCoverage.data(), CAIRO_FORMAT_A8, fWidth, fHeight, fStride);
        cairo_mask_surface(context, mask, fLeft, fTop);
        cairo_surface_destroy(mask);
    }
    cairo_restore(context);
    ClearTouched();
}
