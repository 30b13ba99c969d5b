#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

class BView;

// The polar grid that the domain view and the image views draw around z = 0: blue lines at
// 0, 90, +-30 and +-60 degrees, and circles spaced 1.6 units apart, subdivided by 4 once or
// twice when that spacing is large on the screen, in three colours by level.
//
// The circles' radii are the float sums r = s, s + s, ... of the spacing s, as the grid has
// always added them, but only the circles that cross the view are made: the sums are walked
// from 0 to the view's nearest distance a whole binary order of magnitude at a time (within
// one the sum grows by the same float step), so a view far from 0 costs what one near it
// does. Where the sum stops growing in float the grid ends.
//
// The spacing follows the scale without limit, so two more things are kept finite. Zoomed far
// out the circles would lie far closer than a pixel apart (billions of them at sixty steps
// out); then only every k-th circle is counted, so that no two lie closer than about a pixel,
// and since their strokes then paint the ground all but solid, the band they cover is filled
// as one ring instead, as much of it as they would paint. Zoomed far in the ring counters would
// exceed any integer; they are clamped to a count larger than any number of circles that can fit in
// a view. GridPixels still reports the finest spacing exactly as the grid rules compute it.
class PolarGrid {
public:
    PolarGrid(BRect bounds, BPoint origin, double pixelsPerUnit);

    // The spacing of the finest grid circles, in pixels.
    float GridPixels() const { return fStep; }

    // Strokes the lines, then the circles or fills their band, in the view's high colour,
    // which it changes.
    void Draw(BView* view) const;

    struct Line {
        BPoint from;
        BPoint to;
    };
    struct Circle {
        float radius;
        rgb_color colour;
    };
    // Circles from `inner` to `outer` (the radii of the first and the last), which lie so
    // close together that they are filled as one ring, from half a pen inside the first to
    // half a pen outside the last, in their colour with the alpha of the share their strokes
    // would paint.
    struct Band {
        float inner;
        float outer;
        rgb_color colour;
    };
    struct Shapes {
        std::vector<Line> lines;
        std::vector<Circle> circles; // from the innermost out
        std::optional<Band> band;
    };
    // What Draw paints: the lines through 0 that cross the view, and the circles that do,
    // stroked one by one or as one band. A shape counts as crossing when its stroke comes
    // within kMargin of the bounds.
    Shapes Geometry() const;

    // The outline FillPolygon fills for `band`: a ring around the origin, or its part around
    // the view, with its edges outside the view.
    std::vector<BPoint> BandOutline(const Band& band) const;

    // Pixels (view units) around the bounds within which a stroke may still reach into them:
    // half a pen, the rounding to whole pixels and the smoothing of a picture drawn at a tenth
    // of its size.
    static constexpr double kMargin = 12;
    static constexpr rgb_color kLineColour = {0, 0, 255, 255};
    static constexpr rgb_color kCoarseColour = {0, 200, 255, 255};
    static constexpr rgb_color kMiddleColour = {0, 200, 190, 255};
    static constexpr rgb_color kFineColour = {200, 100, 250, 255};

private:
    rgb_color ColourOf(int64_t index) const;
    double Nearest() const;
    double Farthest() const;

    BRect fBounds;
    BPoint fOrigin;
    float fMaxRadius;
    float fStep;     // the finest spacing of the grid rules
    float fSpacing;  // the spacing stroked: fStep, or the multiple of it nearest above a pixel
    int64_t fCount1; // N1: level-1 circles per level-0 circle, 0 while level 1 is inactive
    int64_t fCount2; // N2: level-2 circles per level-1 circle, 0 while level 2 is inactive
};
