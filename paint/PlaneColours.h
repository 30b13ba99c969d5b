#pragma once

#include "kit/interface/GraphicsDefs.h"

// The colours of both planes: the background, the region (the domain, or the principal
// image) and the outlines.
constexpr rgb_color kPlaneBackground = {222, 222, 200, 255};
constexpr rgb_color kRegionFill = {220, 220, 0, 255};
constexpr rgb_color kOutlineColour = {0, 0, 0, 255};

// The coordinate lines of the domain and of the principal image, one hue a family: red for the
// lines parallel to the real axis and the radii, green for those parallel to the imaginary
// axis and the circles. Both stay apart from the background, the region's fill and the grid.
constexpr rgb_color kLineColours[2] = {{190, 30, 30, 255}, {20, 110, 50, 255}};
// A branch copy draws its lines in the same two hues drawn this far towards its own fill, so
// that each copy's lines read as its own.
constexpr float kCopyLineTint = 0.35f;
