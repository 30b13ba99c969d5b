#pragma once

#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

// How many of the display's pixels one unit of the program's coordinates covers, and the
// conversions between the two. The program's windows, views, mouse positions and the screen
// are all in units; only the display and the frames presented to it are in pixels, so that a
// window laid out for 96 dpi shows at its true size on a denser screen. At a factor of 1 every
// conversion gives back exactly what it was given.
class DisplayScale {
public:
    static constexpr float kMinimum = 1;
    static constexpr float kMaximum = 4;

    explicit DisplayScale(float factor = 1);

    float Factor() const { return fFactor; }
    bool IsOne() const { return fFactor == 1; }

    // A factor written as a number ("2", "1.5"); false when the text is no number or lies
    // outside [kMinimum, kMaximum].
    static bool Parse(const char* text, float* factor);
    // The factor for a screen of `dpi` dots an inch, taking 96 as 1, in steps of a quarter
    // and within [kMinimum, kMaximum]: Xft.dpi 192 gives 2, 144 gives 1.5, 100 gives 1.
    static float FromDpi(double dpi);
    // Xft.dpi in the text of an X resource database ("Xft.dpi:\t192\n..."); false when it
    // names none.
    static bool DpiFromResources(const char* resources, double* dpi);
    // VORDANE_SCALE from the environment; false when it is unset, empty or not a factor.
    static bool FromEnvironment(float* factor);

    // The pixels a span of `width` + 1 units covers (a frame's Width() gives `width`).
    int32 Pixels(float width) const;
    // A frame of units as the display has it, and back. Edges go to whole pixels; a frame
    // from the display is divided exactly, so it comes back to the same pixels.
    BRect ToDisplay(BRect frame) const;
    BRect FromDisplay(BRect frame) const;
    // A position in a window's pixels as the unit it falls in, and a unit's position in
    // pixels (its first pixel at whole factors).
    BPoint PointFromDisplay(BPoint pixel) const;
    BPoint PointToDisplay(BPoint unit) const;

private:
    float fFactor;
};
