#pragma once

#include "core/ImageCopies.h"
#include "paint/PictureStyle.h"

#include "kit/interface/GraphicsDefs.h"

// The colours of one palette. The screen palette is the desktop program's own. The print
// palette is for paper: a white page; fills that keep at least 3 : 1 contrast to it when
// printed in grey; copies that differ from the principal image and from each other in
// lightness as well as in hue, chosen so that they stay apart for readers without red or
// green cones (the palette test computes all three figures).
struct PlanePalette {
    rgb_color background;
    rgb_color region;
    rgb_color outline;
    // The coordinate lines, one colour a family.
    rgb_color lines[2];
    // Copy fills: the screen palette takes each copy's own colour; the print palette has six
    // slots, taken in turn.
    bool ownCopyColours;
    rgb_color copies[6];

    static const PlanePalette& Of(PaletteKind kind);

    // The fill of a branch copy.
    rgb_color CopyColour(const ImageCopies::Copy& copy) const;
};
