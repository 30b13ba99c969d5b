// Which points of a grid an outline holds, from one sweep over its edges: the answers Holds
// gives point by point, for every kind of outline a walk leaves.

#include "core/OutlineRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// `n` points each way, evenly over [from, to].
std::vector<float> Levels(double from, double to, int n)
{
    std::vector<float> levels;
    for (int i = 0; i < n; i++)
        levels.push_back(static_cast<float>(from + (to - from) * i / (n - 1)));
    return levels;
}

void ExpectHoldsAsEachPoint(const std::vector<PlanePoint>& outline,
                            const std::vector<float>& columns, const std::vector<float>& rows,
                            const std::string& name)
{
    SCOPED_TRACE(name);
    const OutlineRegion region(outline.data(), static_cast<long>(outline.size()));
    const std::vector<uint8> held = region.HoldsGrid(columns, rows);
    ASSERT_EQ(held.size(), columns.size() * rows.size());
    int inside = 0;
    for (size_t j = 0; j < rows.size(); j++) {
        for (size_t i = 0; i < columns.size(); i++) {
            const bool one = region.Holds({columns[i], rows[j]});
            inside += one ? 1 : 0;
            EXPECT_EQ(held[j * columns.size() + i] != 0, one)
                << "at " << columns[i] << ", " << rows[j];
        }
    }
    // Each outline holds some of its grid and leaves some out.
    if (outline.size() >= 3) {
        EXPECT_GT(inside, 0);
        EXPECT_LT(inside, static_cast<int>(held.size()));
    }
}

} // namespace

TEST(OutlineGrid, HoldsWhatEachPointTestHolds)
{
    const std::vector<float> grid = Levels(-2, 2, 31);

    // A pentagram: its centre wound twice, its points once.
    std::vector<PlanePoint> star;
    for (int k = 0; k < 5; k++) {
        const double angle = 0.3 + 4 * M_PI * k / 5;
        star.push_back(PlanePoint(static_cast<float>(1.9 * std::cos(angle)),
                                  static_cast<float>(1.9 * std::sin(angle))));
    }
    ExpectHoldsAsEachPoint(star, grid, grid, "star");

    // A figure of eight, one loop each way round, so its windings are +1 and -1.
    std::vector<PlanePoint> eight;
    for (int k = 0; k < 400; k++) {
        const double t = 2 * M_PI * k / 400;
        eight.push_back(PlanePoint(static_cast<float>(1.8 * std::sin(t)),
                                   static_cast<float>(1.8 * std::sin(t) * std::cos(t))));
    }
    ExpectHoldsAsEachPoint(eight, grid, grid, "eight");

    // A square whose corners, edges and a slit lie on the grid's rows and columns and run
    // through its points, and a loop walked twice.
    const float g = grid[5];
    const float h = grid[25];
    const std::vector<PlanePoint> onGrid = {{g, g},        {h, g},        {h, h}, {grid[15], h},
                                            {grid[15], 0}, {grid[15], h}, {g, h}, {g, g},
                                            {h, g},        {h, h},        {g, h}};
    ExpectHoldsAsEachPoint(onGrid, grid, grid, "on the grid");

    // A long walk with rounding's wobble: 20,000 points about an off-centre circle that
    // crosses itself as it winds three times, some steps repeating a point.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> wobble(-1e-3, 1e-3);
    std::vector<PlanePoint> spiral;
    for (int k = 0; k < 20000; k++) {
        const double t = 6 * M_PI * k / 20000;
        const double r = 1.2 + 0.6 * std::sin(t * 5 / 3);
        spiral.push_back(PlanePoint(static_cast<float>(0.3 + r * std::cos(t) + wobble(random)),
                                    static_cast<float>(-0.1 + r * std::sin(t) + wobble(random))));
        if (k % 97 == 0)
            spiral.push_back(spiral.back());
    }
    ExpectHoldsAsEachPoint(spiral, grid, grid, "spiral");

    // Far from 0, where floats are coarse, on a grid of other spacings each way.
    std::vector<PlanePoint> far;
    for (const PlanePoint& p : star)
        far.push_back(PlanePoint(3.1e5f + 1e3f * p.x, -2e4f + 1e3f * p.y));
    ExpectHoldsAsEachPoint(far, Levels(3.08e5, 3.12e5, 23), Levels(-2.2e4, -1.8e4, 41), "far");

    // A point that is not a number, as a pole's image, and an outline of one point.
    std::vector<PlanePoint> broken = star;
    broken.insert(broken.begin() + 2, PlanePoint(NAN, NAN));
    ExpectHoldsAsEachPoint(broken, grid, grid, "not a number");
    ExpectHoldsAsEachPoint({PlanePoint(0, 0)}, grid, grid, "one point");
}
