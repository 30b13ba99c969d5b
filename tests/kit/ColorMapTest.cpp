/*
 * Checks the system palette and the lookups that go with it: the nearest-colour search, the table
 * indexed by 15-bit colour, and the inversions. IndexForColorInMap is the yardstick: it is first
 * held to known colours, and the tables are then compared with its answers. A table key packs five
 * bits each of red, green and blue, which the tests widen to eight bits before searching. The last
 * test also runs BuildIndexMap on made-up palettes.
 */
#include "kit/interface/ColorMap.h"
#include "kit/interface/GraphicsDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <tuple>

TEST(ColorMap, HoldsThePureColoursTheApplicationMarksWith)
{
    const color_map* map = system_colors();
    ASSERT_NE(map, nullptr);
    // Both calls must return the same pointer, so the map is shared and not made anew for each
    // caller.
    EXPECT_EQ(map, system_colors());
    const rgb_color required[] = {make_color(255, 0, 0), make_color(0, 255, 0),
                                  make_color(0, 0, 255), make_color(181, 0, 181),
                                  make_color(0, 0, 0),   make_color(255, 255, 255)};
    for (rgb_color color : required) {
        // The search returns some entry for any colour, so only comparing the entry itself proves
        // that the exact colour is in the palette.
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
        // This relies on the entries being distinct: of two equal colours the search would return
        // the lower index, and the higher one would fail.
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
    // The inputs are slightly off a palette colour. The fourth has alpha 0 and must still find
    // opaque black.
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
        // Repeats the top bits in the low ones so that the range is filled: 31 becomes 248 | 7 =
        // 255 and 16 becomes 128 | 4 = 132. A plain shift would stop at 248 and never reach white.
        auto widen = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Key 0x1234 splits into 4,
        // 17 and 20, which widen to (33, 140, 165).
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

// The index map is built by a pruned search; every entry must be what a search of all 256
// colours gives (IndexForColorInMap), ties to the lowest index included. Besides the system
// palette, palettes that stress the pruning: random colours, few colours many times over (every
// key a tie), colours packed closely along a line, and a palette of one colour.
TEST(ColorMap, TheIndexMapIsTheNearestColourOfEveryKey)
{
    struct Case {
        const char* name;
        std::function<rgb_color(int, std::mt19937&)> color;
    };
    auto channel = [](std::mt19937& random) { return static_cast<uint8_t>(random() & 0xff); };
    const Case cases[] = {
        {"system", [](int i, std::mt19937&) { return system_colors()->color_list[i]; }},
        {"random",
         [&](int, std::mt19937& random) {
             return make_color(channel(random), channel(random), channel(random));
         }},
        {"few, repeated",
         [](int i, std::mt19937&) {
             // k runs through 0, 2, 4, 1, 3 and repeats, so all five colours appear in the first
             // five entries and the right index is always below 5. The largest product, 60 * 4 =
             // 240, still fits a byte.
             const int k = (i * 7) % 5;
             return make_color(static_cast<uint8_t>(60 * k), static_cast<uint8_t>(255 - 60 * k),
                               static_cast<uint8_t>(30 * k));
         }},
        {"a close line",
         [](int i, std::mt19937&) {
             // Neighbouring entries differ by at most one in each channel, from (0, 0, 255) to
             // (255, 127, 0).
             return make_color(static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2),
                               static_cast<uint8_t>(255 - i));
         }},
        {"one colour", [](int, std::mt19937&) { return make_color(9, 200, 77); }},
    };
    auto widen = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed, set again for each case, gives the same palette on every run, so a
        // failing key can be reproduced.
        std::mt19937 random(20240611);
        color_map map{};
        for (int i = 0; i < 256; i++)
            map.color_list[i] = c.color(i, random);
        // All 256 colours must be in place first, as the table is computed from them.
        BuildIndexMap(map.color_list, map.index_map);
        int wrong = 0;
        for (int key = 0; key < 32768; key++) {
            rgb_color color =
                make_color(widen((key >> 10) & 31), widen((key >> 5) & 31), widen(key & 31));
            uint8_t expected = IndexForColorInMap(&map, color);
            // wrong goes up only on a mismatch, because && skips the right side otherwise. The
            // first five are reported one by one; the rest are only counted, for the check after
            // the loop.
            if (map.index_map[key] != expected && wrong++ < 5)
                ADD_FAILURE() << "key " << key << ": " << int(map.index_map[key]) << " instead of "
                              << int(expected);
        }
        EXPECT_EQ(wrong, 0);
    }
    // The system palette's own table is the one built for it.
    color_map rebuilt{};
    BuildIndexMap(system_colors()->color_list, rebuilt.index_map);
    EXPECT_TRUE(std::equal(std::begin(rebuilt.index_map), std::end(rebuilt.index_map),
                           std::begin(system_colors()->index_map)));
}
