#pragma once

#include <cstdint>

struct rgb_color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;

    bool operator==(const rgb_color& other) const
    {
        // Alpha counts too: the same red, green and blue with alpha 255 and 0 are unequal.
        return red == other.red && green == other.green && blue == other.blue &&
               alpha == other.alpha;
    }
    bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
{
    return rgb_color{red, green, blue, alpha};
}

// The 256-entry screen palette.
struct color_map {
    int32_t id;
    rgb_color color_list[256];
    uint8_t inversion_map[256];
    uint8_t index_map[32768];
};

const color_map* system_colors();

// How a view's drawing meets what is already there. B_OP_COPY paints the colour as it is (its
// alpha is ignored); B_OP_ALPHA lays it over the ground by its alpha, 255 opaque, 0 unseen.
enum drawing_mode { B_OP_COPY = 0, B_OP_ALPHA = 10 };

enum color_space { B_RGB32 = 0x0008, B_RGBA32 = 0x2008, B_CMAP8 = 0x0004 };
