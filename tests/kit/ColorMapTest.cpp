#include "ColorMap.h"
#include "GraphicsDefs.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

TEST(ColorMap, HoldsThePureColoursTheApplicationMarksWith)
{
    const color_map* map = system_colors();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, system_colors());
    const rgb_color required[] = {make_color(255, 0, 0), make_color(0, 255, 0),
                                  make_color(0, 0, 255), make_color(181, 0, 181),
                                  make_color(0, 0, 0), make_color(255, 255, 255)};
    for (rgb_color color : required) {
        uint8_t index = IndexForColorInMap(map, color);
        EXPECT_EQ(map->color_list[index], color)
            << int(color.red) << " " << int(color.green) << " " << int(color.blue);
    }
    // Every entry is opaque and distinct, and each is its own nearest colour.
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 256; i++) {
        rgb_color c = map->color_list[i];
        EXPECT_EQ(c.alpha, 255);
        EXPECT_TRUE(seen.insert({c.red, c.green, c.blue}).second) << i;
        EXPECT_EQ(IndexForColorInMap(map, c), i);
    }
}

TEST(ColorMap, FindsTheNearestColour)
{
    const color_map* map = system_colors();
    struct Case {
        rgb_color requested;
        rgb_color expected;
    };
    const Case cases[] = {
        {make_color(250, 5, 5), make_color(255, 0, 0)},
        {make_color(185, 3, 178), make_color(181, 0, 181)},
        {make_color(10, 240, 20), make_color(0, 255, 0)},
        {make_color(2, 1, 3, 0), make_color(0, 0, 0)},
        {make_color(100, 100, 100), make_color(102, 102, 102)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->color_list[IndexForColorInMap(map, c.requested)], c.expected);

    // The 15-bit table and the inversions agree with the full search.
    for (int key : {0, 31, 0x7C00, 0x03E0, 0x7FFF, 0x5A5A, 0x1234}) {
        auto widen = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        rgb_color c = make_color(widen((key >> 10) & 31), widen((key >> 5) & 31), widen(key & 31));
        EXPECT_EQ(map->index_map[key], IndexForColorInMap(map, c)) << key;
    }
    uint8_t black = IndexForColorInMap(map, make_color(0, 0, 0));
    uint8_t white = IndexForColorInMap(map, make_color(255, 255, 255));
    uint8_t red = IndexForColorInMap(map, make_color(255, 0, 0));
    EXPECT_EQ(map->inversion_map[black], white);
    EXPECT_EQ(map->inversion_map[white], black);
    EXPECT_EQ(map->color_list[map->inversion_map[red]], make_color(0, 255, 255));
    EXPECT_EQ(IndexForColorInMap(nullptr, make_color(1, 2, 3)), 0);
}
