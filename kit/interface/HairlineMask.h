#pragma once

#include "kit/interface/PathClipper.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

// Draws one-pixel lines as coverage in an 8-bit mask, then paints the mask in one go.
//
// Cairo strokes a polyline by building the outline of the whole stroke, joins and all, and
// scan-converting it; for an outline of thousands of short edges most of the time goes there.
// A one-pixel line needs none of that: the coverage of each pixel by a segment one pixel wide
// is computed directly from the pixel centre's distance d to the segment, as the exact area of
// the pixel that lies within a band of width 1 at distance d, oriented as the segment. Past its
// ends the distance is to the end point, so ends and joints are round: a line covers both of
// its end pixels, and a smooth curve's ink stays within half a pixel of it. Segments are
// combined by taking the larger coverage, which follows the distance to their union, so joints
// and crossings are not darkened twice and no pixel is split between two segments.
//
// The mask spans only the pixels the lines can reach within the visible box, and painting it
// goes through cairo, so the context's clip and compositing apply as to any other shape. A
// large ring (a grid circle across a big picture) touches a thin band of a box millions of
// pixels large, so the mask keeps count of the tiles its lines touched: only those are painted
// and cleared again, and a stroke costs in proportion to its length, not to its box. Pixels of
// untouched tiles have no coverage, so the picture is the same as painting the whole box.
class HairlineMask {
public:
    // Starts an empty mask over the pixels [left, right) x [top, bottom) of the surface, for
    // lines `width` pixels wide: 1, or a painter's scale, where a one-unit line covers that
    // many pixels.
    void Reset(int left, int top, int right, int bottom, double width = 1);
    bool IsEmpty() const { return fWidth <= 0 || fHeight <= 0; }

    // Endpoints are in surface coordinates, where pixel i spans [i, i + 1).
    void AddSegment(DevicePoint from, DevicePoint to);
    void AddDot(DevicePoint at);
    // Adds the segments of a polyline (closed: also from the last point back to the first).
    // Runs of vertices that lie within `tolerance` pixels of a straight segment are drawn as
    // that segment: a finely sampled curve then costs a fraction of its vertex count.
    void AddPolyline(const std::vector<DevicePoint>& points, bool closed, double tolerance);

    // Paints the mask with the context's current source.
    void Paint(cairo_t* context);

private:
    static constexpr int kTileShift = 4;
    static constexpr int kTile = 1 << kTileShift;

    void Cover(int x, int y, double coverage);
    // Zeroes the touched tiles, so that the whole buffer is zero between strokes.
    void ClearTouched();

    std::vector<uint8_t> fCoverage;
    std::vector<uint8_t> fTouched;
    int fTilesAcross = 0;
    int fTilesDown = 0;
    std::vector<DevicePoint> fVertices;
    double fLineWidth = 1;
    int fLeft = 0;
    int fTop = 0;
    int fWidth = 0;
    int fHeight = 0;
    int fStride = 0;
};
