#include "kit/interface/ColorMap.h"

#include <algorithm>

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

// The index map is built by halving the cube of keys until each part has one nearest colour.
// Each part keeps those candidates of the part it was halved from that may be the nearest to
// one of its colours, in index order; where only one is left it is the nearest to every key of
// the part. A candidate is dropped when the candidate nearest to the part's centre (the first
// of them on a tie) is nearer than it to every colour of the part's box, or as near and before
// it in index order: the two distances differ by a linear function of the colour, whose least
// value over the box is at one of its corners. So every entry is the nearest colour with the
// lowest index, as Nearest gives it, at a small part of the cost of searching all 256 colours
// for each key.
constexpr int kKeyLevels = 32;

// A five-bit channel of a key widened to eight bits by repeating its top bits.
int Widen(int five)
{
    return (five << 3) | (five >> 2);
}

struct KeyCube {
    // The lowest key's five-bit channels, and how many keys the cube spans on each.
    int corner[3];
    int size;
};

// Copies to `narrowed` the candidates that may be nearest to a colour of the cube, in their
// order, and answers how many there are.
int Narrow(const int (*channels)[3], const uint8_t* candidates, int count, const KeyCube& cube,
           uint8_t* narrowed)
{
    int low[3];
    int high[3];
    for (int k = 0; k < 3; k++) {
        low[k] = Widen(cube.corner[k]);
        high[k] = Widen(cube.corner[k] + cube.size - 1);
    }
    // Twice the distances, so that the centre has whole channels.
    int centre = 0;
    int centreDistance = 0;
    for (int c = 0; c < count; c++) {
        const int* color = channels[candidates[c]];
        int distance = 0;
        for (int k = 0; k < 3; k++) {
            const int delta = 2 * color[k] - low[k] - high[k];
            distance += delta * delta;
        }
        if (c == 0 || distance < centreDistance) {
            centre = c;
            centreDistance = distance;
        }
    }
    const int* reference = channels[candidates[centre]];
    const int referenceNorm =
        reference[0] * reference[0] + reference[1] * reference[1] + reference[2] * reference[2];
    int kept = 0;
    for (int c = 0; c < count; c++) {
        const int* color = channels[candidates[c]];
        // The least, over the box, of the candidate's squared distance less the reference's.
        int margin =
            color[0] * color[0] + color[1] * color[1] + color[2] * color[2] - referenceNorm;
        for (int k = 0; k < 3; k++) {
            const int difference = color[k] - reference[k];
            margin -= 2 * std::max(low[k] * difference, high[k] * difference);
        }
        if (margin < 0 || (margin == 0 && c <= centre))
            narrowed[kept++] = candidates[c];
    }
    return kept;
}

// Writes the entries of the cube's keys, choosing among the candidates of the cube it was
// halved from.
void FillCube(const int (*channels)[3], const uint8_t* candidates, int count, const KeyCube& cube,
              uint8_t* indexMap)
{
    uint8_t narrowed[256];
    const int kept = Narrow(channels, candidates, count, cube, narrowed);
    if (kept == 1 || cube.size == 1) {
        for (int r = cube.corner[0]; r < cube.corner[0] + cube.size; r++) {
            for (int g = cube.corner[1]; g < cube.corner[1] + cube.size; g++) {
                for (int b = cube.corner[2]; b < cube.corner[2] + cube.size; b++)
                    indexMap[(r << 10) | (g << 5) | b] = narrowed[0];
            }
        }
        return;
    }
    const int half = cube.size / 2;
    for (int part = 0; part < 8; part++) {
        KeyCube inner{{cube.corner[0] + ((part >> 2) & 1) * half,
                       cube.corner[1] + ((part >> 1) & 1) * half,
                       cube.corner[2] + (part & 1) * half},
                      half};
        FillCube(channels, narrowed, kept, inner, indexMap);
    }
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
        map->color_list[index++] = make_color(
            static_cast<uint8_t>(level), static_cast<uint8_t>(level), static_cast<uint8_t>(level));
    }

    for (int i = 0; i < 256; i++) {
        rgb_color c = map->color_list[i];
        map->inversion_map[i] =
            Nearest(map->color_list, make_color(static_cast<uint8_t>(255 - c.red),
                                                static_cast<uint8_t>(255 - c.green),
                                                static_cast<uint8_t>(255 - c.blue)));
    }
    BuildIndexMap(map->color_list, map->index_map);
    return map;
}

} // namespace

void BuildIndexMap(const rgb_color* colors, uint8_t* indexMap)
{
    int channels[256][3];
    uint8_t all[256];
    for (int i = 0; i < 256; i++) {
        channels[i][0] = colors[i].red;
        channels[i][1] = colors[i].green;
        channels[i][2] = colors[i].blue;
        all[i] = static_cast<uint8_t>(i);
    }
    FillCube(channels, all, 256, KeyCube{{0, 0, 0}, kKeyLevels}, indexMap);
}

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
