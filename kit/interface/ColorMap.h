#pragma once

#include "GraphicsDefs.h"

#include <cstdint>

// The index of the colour in `map` nearest to `color` (by squared distance in red, green and
// blue; alpha is ignored), the lowest index on a tie. A colour the map holds gives its own
// index. Uses the full colour, not the map's 15-bit index_map, so it is exact for every
// palette entry. BScreen::IndexForColor answers with this on the system map.
uint8_t IndexForColorInMap(const color_map* map, rgb_color color);
