#pragma once

#include "paint/PictureStyle.h"
#include "paint/PlanePalette.h"

#include "core/UnitScale.h"
#include "kit/interface/Rect.h"

#include <string>

class BView;

// What a figure shows beside the plane itself: the real and imaginary axes with tick marks at
// the grid's spacing and numbers on some of them, a note of that spacing, and the title.
// The axes run through 0, or along the picture's edge nearest to 0 when 0 is out of view, so
// a reader always finds the scale. The painter draws this last, over the grid.
class PlaneAxes {
public:
    // The distance of two tick marks in pixels: the grid's finest spacing, or the smallest
    // multiple of it by a power of 4 that is at least kMinTickPixels; 0 when there is none.
    static double TickPixels(double gridPixels);
    // Every how many ticks a number is written, so that numbers stand kMinLabelPixels apart.
    static int32 LabelEvery(double tickPixels);
    // A tick's number, `units` along its axis where ticks lie `stepUnits` apart: "1.6",
    // "-0.05", "0".
    static std::string Number(double units, double stepUnits);
    // Where the axes cross, in view pixels: 0's pixel, held within `bounds`.
    static BPoint Crossing(BRect bounds, const UnitScale& scale);

    // Draws what `style` asks for onto `target`, in the palette's outline colour; leaves the
    // target's high colour and font as it found them.
    static void Paint(BRect bounds, const UnitScale& scale, double gridPixels,
                      const PictureStyle& style, const PlanePalette& palette, BView* target);

    static constexpr double kMinTickPixels = 8;
    static constexpr double kMinLabelPixels = 48;
    // Half the length of a tick mark, in pixels either side of its axis.
    static constexpr float kTickReach = 3;
    static constexpr float kLabelSize = 10;
    static constexpr float kTitleSize = 13;
};
