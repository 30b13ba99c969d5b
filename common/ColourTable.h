#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/support/SupportDefs.h"

// The colour table: 256 colours, each the screen palette's nearest to a requested colour.
// Drawing reads entries 1, 2, 3 and 5 (the domain's corner markers and their images, in every
// window and every picture); the other entries are saturated and mixed hues kept for
// completeness.
class ColourTable {
public:
    // The colour asked of the screen palette for entry `index`.
    static rgb_color Requested(int32 index);

    // Writes the whole table: for each entry the palette's colour nearest to its request.
    static void Fill(rgb_color table[256]);

    // Entry `index` of the table (255 for an index outside it), the same in every thread.
    static rgb_color Entry(int32 index);

    // The entries of the four special points of the domain, in the order of
    // DomainShape::SpecialPixels, and of their images.
    static constexpr int32 kCornerEntries[4] = {1, 2, 3, 5};
};
