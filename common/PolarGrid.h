#pragma once

#include "GraphicsDefs.h"
#include "Point.h"
#include "Rect.h"

#include <cstdint>

class BView;

// The polar grid that the domain view and the image views draw around z = 0: blue lines at
// 0, 90, +-30 and +-60 degrees, and circles spaced 1.6 units apart, subdivided by 4 once or
// twice when that spacing is large on the screen, in three colours by level.
//
// The spacing follows the scale without limit, so two things are kept finite here. Zoomed far
// out the circles would lie far closer than a pixel apart (billions of them at sixty steps
// out); then only every k-th circle is stroked, so that no two drawn circles are closer than
// about a pixel. Zoomed far in the ring counters would exceed any integer; they are clamped
// to a count larger than any number of circles that can fit in a view. GridPixels still
// reports the finest spacing exactly as the grid rules compute it.
class PolarGrid {
public:
    PolarGrid(BRect bounds, BPoint origin, double pixelsPerUnit);

    // The spacing of the finest grid circles, in pixels.
    float GridPixels() const { return fStep; }

    // Strokes the lines and then the circles in the view's high colour, which it changes.
    void Draw(BView* view) const;

    // Calls visit(radius, colour) for every circle Draw strokes, from the innermost out.
    template <typename Visit> void ForEachCircle(Visit&& visit) const;

    static constexpr rgb_color kLineColour = {0, 0, 255, 255};
    static constexpr rgb_color kCoarseColour = {0, 200, 255, 255};
    static constexpr rgb_color kMiddleColour = {0, 200, 190, 255};
    static constexpr rgb_color kFineColour = {200, 100, 250, 255};

private:
    BRect fBounds;
    BPoint fOrigin;
    float fMaxRadius;
    float fStep;     // the finest spacing of the grid rules
    float fSpacing;  // the spacing stroked: fStep, or the multiple of it nearest above a pixel
    int64_t fCount1; // N1: level-1 circles per level-0 circle, 0 while level 1 is inactive
    int64_t fCount2; // N2: level-2 circles per level-1 circle, 0 while level 2 is inactive
};

template <typename Visit> void PolarGrid::ForEachCircle(Visit&& visit) const
{
    if (!(fSpacing > 0))
        return;
    int64_t c1 = fCount1;
    int64_t c2 = fCount2;
    for (float r = fSpacing; r <= fMaxRadius; r += fSpacing) {
        rgb_color colour;
        if (c2 != 0) {
            colour = kFineColour;
        } else {
            c2 = fCount2;
            if (c1 != 0) {
                colour = kMiddleColour;
            } else {
                c1 = fCount1;
                colour = kCoarseColour;
            }
        }
        visit(r, colour);
        // Only a single-level grid is ever thinned out (a finer level needs a spacing of over
        // twenty pixels), so the counters count real circles.
        if (fCount2 != 0)
            --c2;
        else if (fCount1 != 0)
            --c1;
    }
}
