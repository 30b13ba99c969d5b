#include "common/ColourTable.h"

#include "kit/interface/Screen.h"

#include <cmath>

namespace {

const rgb_color kLowEntries[8] = {
    {255, 255, 255, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},  {0, 0, 255, 255},
    {241, 241, 60, 255},  {181, 0, 181, 255}, {237, 98, 0, 255}, {0, 181, 181, 255},
};

const rgb_color kHighEntries[8] = {
    {235, 66, 79, 255}, {230, 67, 92, 255}, {242, 64, 52, 255}, {239, 65, 65, 255},
    {242, 52, 64, 255}, {236, 90, 40, 255}, {245, 64, 39, 255}, {0, 0, 0, 255},
};

// A colour from hue (degrees), saturation and value, each of the last two in [0, 1].
rgb_color FromHsv(double hue, double saturation, double value)
{
    double c = value * saturation;
    double h = std::fmod(hue, 360.0) / 60.0;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    switch (int(h)) {
    case 0:
        r = c;
        g = x;
        break;
    case 1:
        r = x;
        g = c;
        break;
    case 2:
        g = c;
        b = x;
        break;
    case 3:
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        b = c;
        break;
    default:
        r = c;
        b = x;
        break;
    }
    double m = value - c;
    auto channel = [m](double v) { return uint8_t(std::lround((v + m) * 255)); };
    return rgb_color{channel(r), channel(g), channel(b), 255};
}

} // namespace

rgb_color ColourTable::Requested(int32 index)
{
    if (index < 0 || index > 255)
        return kHighEntries[7];
    if (index < 8)
        return kLowEntries[index];
    if (index >= 248)
        return kHighEntries[index - 248];
    switch (index) {
    case 8:
        return rgb_color{209, 105, 105, 255};
    case 16:
        return rgb_color{251, 50, 0, 255};
    case 136:
        return rgb_color{108, 188, 136, 255};
    default:
        break;
    }
    // Four bands of sixty hues each, from vivid to mixed; stepping the hue by a prime
    // number of degrees keeps neighbouring entries apart.
    int k = index - 8;
    static const double kBands[4][2] = {{1.0, 0.95}, {0.6, 0.9}, {0.8, 0.72}, {0.45, 0.8}};
    const double* band = kBands[k / 60];
    return FromHsv((k * 37) % 360, band[0], band[1]);
}

void ColourTable::Fill(rgb_color table[256])
{
    const color_map* palette = system_colors();
    BScreen screen(B_MAIN_SCREEN_ID);
    for (int32 i = 0; i < 256; ++i) {
        rgb_color wanted = Requested(i);
        uint8 entry = screen.IndexForColor(wanted.red, wanted.green, wanted.blue, 255);
        table[i] = palette->color_list[entry];
    }
}

rgb_color ColourTable::Entry(int32 index)
{
    // Built once, on first use, by whichever thread asks first; the palette is fixed, so
    // every table built is the same.
    struct Table {
        Table() { Fill(colours); }
        rgb_color colours[256];
    };
    static const Table table;
    if (index < 0 || index > 255)
        index = 255;
    return table.colours[index];
}
