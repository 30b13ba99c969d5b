#include "paint/PlanePalette.h"

#include "common/KitGeometry.h"
#include "paint/PlaneColours.h"

namespace {

const PlanePalette kScreenPalette = {
    kPlaneBackground, kRegionFill, kOutlineColour, {kLineColours[0], kLineColours[1]}, true, {}};

// Lightness (CIE L*) of the fills: principal 41; copies 60, 28, 47, 53, 35, 22. Any two fills
// differ by at least 6 in L*, and by at least 15 (CIE 1976) when simulated for protanopia or
// deuteranopia, blue against orange and brown carrying the difference where red against green
// no longer can. The coordinate lines are light, to show on every fill.
const PlanePalette kPrintPalette = {
    {255, 255, 255, 255},
    {47, 100, 146, 255},
    {0, 0, 0, 255},
    {{255, 255, 255, 255}, {250, 215, 60, 255}},
    false,
    {{215, 119, 42, 255},
     {18, 75, 68, 255},
     {115, 114, 72, 255},
     {14, 135, 197, 255},
     {117, 71, 7, 255},
     {75, 47, 0, 255}},
};

} // namespace

const PlanePalette& PlanePalette::Of(PaletteKind kind)
{
    return kind == PaletteKind::kPrint ? kPrintPalette : kScreenPalette;
}

rgb_color PlanePalette::CopyColour(const ImageCopies::Copy& copy) const
{
    if (ownCopyColours)
        return ToKit(copy.colour);
    // A periodic image draws three copies each way: k = 2, 3, 4 take the first three slots
    // and the other way the last three; a longer run of copies one way takes them in turn.
    constexpr int32 kSlots = 6;
    const int32 slot = copy.negative ? 3 + (copy.k - 2) % 3 : (copy.k - 2) % kSlots;
    return copies[slot];
}
