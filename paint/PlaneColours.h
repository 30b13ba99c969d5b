#pragma once

#include "GraphicsDefs.h"

// The colours of both planes: the background, the region (the domain, or the principal
// image) and the outlines.
constexpr rgb_color kPlaneBackground = {222, 222, 200, 255};
constexpr rgb_color kRegionFill = {220, 220, 0, 255};
constexpr rgb_color kOutlineColour = {0, 0, 0, 255};
