#include "ColorMap.h"

// The screen palette is our own. It holds the 6 x 6 x 6 cube of the levels 0, 51, 102, 153,
// 204 and 255 (so pure red, green, blue, black and white are exact), the purple (181, 0, 181)
// that the application marks a corner with, and a ramp of greys between the cube's greys.

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeSize = kCubeLevels * kCubeLevels * kCubeLevels;

int Distance(rgb_color a, rgb_color b)
{
    int dr = a.red - b.red;
    int dg = a.green - b.green;
    int db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

uint8_t Nearest(const rgb_color* colors, rgb_color color)
{
    int best = 0;
    int bestDistance = Distance(colors[0], color);
    for (int i = 1; i < 256 && bestDistance > 0; i++) {
        int distance = Distance(colors[i], color);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

color_map* BuildSystemColors()
{
    color_map* map = new color_map{};
    map->id = 0;
    int index = 0;
    for (int r = 0; r < kCubeLevels; r++) {
        for (int g = 0; g < kCubeLevels; g++) {
            for (int b = 0; b < kCubeLevels; b++) {
                map->color_list[index++] =
                    make_color(static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                               static_cast<uint8_t>(b * 51));
            }
        }
    }
    map->color_list[index++] = make_color(181, 0, 181);
    // The 39 remaining entries are greys spread evenly over 0..255, skipping the cube's.
    const int greys = 256 - index;
    for (int k = 1; index < 256; k++) {
        int level = (k * 255 + (greys + 1) / 2) / (greys + 1);
        if (level % 51 == 0)
            level += 3;
        map->color_list[index++] =
            make_color(static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                       static_cast<uint8_t>(level));
    }

    for (int i = 0; i < 256; i++) {
        rgb_color c = map->color_list[i];
        map->inversion_map[i] = Nearest(
            map->color_list, make_color(static_cast<uint8_t>(255 - c.red),
                                        static_cast<uint8_t>(255 - c.green),
                                        static_cast<uint8_t>(255 - c.blue)));
    }
    // index_map is read by 15-bit colour, five bits each of red, green and blue from the top;
    // each is widened back to eight bits by repeating its top bits.
    for (int key = 0; key < 32768; key++) {
        auto widen = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        rgb_color c = make_color(widen((key >> 10) & 31), widen((key >> 5) & 31), widen(key & 31));
        map->index_map[key] = Nearest(map->color_list, c);
    }
    return map;
}

} // namespace

const color_map* system_colors()
{
    static const color_map* map = BuildSystemColors();
    return map;
}

uint8_t IndexForColorInMap(const color_map* map, rgb_color color)
{
    if (map == nullptr)
        return 0;
    return Nearest(map->color_list, color);
}
