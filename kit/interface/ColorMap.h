#pragma once

#include "kit/interface/GraphicsDefs.h"

#include <cstdint>

// The index of the colour in `map` nearest to `color` (by squared distance in red, green and
// blue; alpha is ignored), the lowest index on a tie. A colour the map holds gives its own
// index. Uses the full colour, not the map's 15-bit index_map, so it is exact for every
// palette entry. BScreen::IndexForColor answers with this on the system map.
uint8_t IndexForColorInMap(const color_map* map, rgb_color color);

// Fills the 32,768 entries of a 15-bit index map for the 256 `colors`. The map is read by
// 15-bit colour, five bits each of red, green and blue from the top; each is widened back to
// eight bits by repeating its top bits, and the entry is IndexForColorInMap's answer for that
// colour.
void BuildIndexMap(const rgb_color* colors, uint8_t* indexMap);
