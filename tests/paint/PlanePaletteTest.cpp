// The print palette's figures, computed: the contrast of every fill to the page as a printer in
// grey renders it (WCAG 2 relative luminance), the lightness that tells copies apart without
// their hues, and the distances of the fills as readers without red or green cones see them
// (the full-severity protanopia and deuteranopia matrices of Machado, Oliveira and Fernandes,
// 2009, on linear RGB), as CIE 1976 colour differences. The screen palette stays the desktop
// program's own.

#include "paint/PlanePalette.h"
#include "common/KitGeometry.h"
#include "core/ImageCopies.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEntry.h"
#include "paint/PlaneColours.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Linear = std::array<double, 3>;
using Matrix = std::array<Linear, 3>;

double ToLinear(uint8 value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Linear LinearOf(rgb_color colour)
{
    return {ToLinear(colour.red), ToLinear(colour.green), ToLinear(colour.blue)};
}

double Luminance(const Linear& c)
{
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

double Contrast(rgb_color a, rgb_color b)
{
    const double la = Luminance(LinearOf(a));
    const double lb = Luminance(LinearOf(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*a*b* (D65) of a linear RGB colour, clipped to the gamut as a screen shows it.
Linear Lab(Linear c)
{
    for (double& v : c)
        v = std::clamp(v, 0.0, 1.0);
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

Linear Simulated(const Matrix& m, const Linear& c)
{
    Linear out{};
    for (int i = 0; i < 3; i++)
        out[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
    return out;
}

double Distance(const Linear& a, const Linear& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};

// The principal fill and every copy fill a periodic image draws, three copies each way.
std::vector<rgb_color> Fills(const PlanePalette& palette)
{
    std::vector<rgb_color> fills = {palette.region};
    const ImageCopies copies(TransformCatalogue::Find(kLogCode), 11);
    for (int32 i = 0; i < copies.Count(); i++)
        fills.push_back(palette.CopyColour(copies.At(i)));
    return fills;
}

} // namespace

TEST(PlanePaletteTest, PrintFillsStandOutFromThePageInGrey)
{
    const PlanePalette& print = PlanePalette::Of(PaletteKind::kPrint);
    EXPECT_EQ(print.background, make_color(255, 255, 255));
    const std::vector<rgb_color> fills = Fills(print);
    ASSERT_EQ(fills.size(), 7u);
    for (rgb_color fill : fills)
        EXPECT_GE(Contrast(fill, print.background), 3.0) << int(fill.red) << "," << int(fill.green);
    // The outline and both line colours read on every fill.
    for (rgb_color fill : fills) {
        EXPECT_GE(Contrast(fill, print.outline), 1.5);
        EXPECT_GE(std::max(Contrast(fill, print.lines[0]), Contrast(fill, print.lines[1])), 3.0);
    }

    // The screen palette's image against its background, the figure the issue was found by.
    const PlanePalette& screen = PlanePalette::Of(PaletteKind::kScreen);
    EXPECT_LT(Contrast(screen.region, screen.background), 1.1);
}

TEST(PlanePaletteTest, PrintFillsDifferInLightnessAndForRedGreenBlindReaders)
{
    const std::vector<rgb_color> fills = Fills(PlanePalette::Of(PaletteKind::kPrint));
    const struct {
        const char* reader;
        Matrix matrix;
        double least;
    } readers[] = {
        {"full colour vision", kIdentity, 15},
        {"protanopia", kProtanopia, 15},
        {"deuteranopia", kDeuteranopia, 15},
    };
    for (size_t i = 0; i < fills.size(); i++) {
        for (size_t j = i + 1; j < fills.size(); j++) {
            const Linear a = LinearOf(fills[i]);
            const Linear b = LinearOf(fills[j]);
            EXPECT_GE(std::fabs(Lab(a)[0] - Lab(b)[0]), 6) << "fills " << i << " and " << j;
            for (const auto& r : readers) {
                EXPECT_GE(Distance(Lab(Simulated(r.matrix, a)), Lab(Simulated(r.matrix, b))),
                          r.least)
                    << r.reader << ": fills " << i << " and " << j;
            }
        }
    }

    // The screen palette's copies, which the print palette replaces: two of them come close
    // for a deuteranope.
    const std::vector<rgb_color> screen = Fills(PlanePalette::Of(PaletteKind::kScreen));
    double closest = 1e9;
    for (size_t i = 1; i < screen.size(); i++) {
        for (size_t j = i + 1; j < screen.size(); j++) {
            closest =
                std::min(closest, Distance(Lab(Simulated(kDeuteranopia, LinearOf(screen[i]))),
                                           Lab(Simulated(kDeuteranopia, LinearOf(screen[j])))));
        }
    }
    EXPECT_LT(closest, 15);
}

TEST(PlanePaletteTest, TheScreenPaletteIsTheDesktopProgramsOwn)
{
    const PlanePalette& screen = PlanePalette::Of(PaletteKind::kScreen);
    EXPECT_EQ(screen.background, kPlaneBackground);
    EXPECT_EQ(screen.region, kRegionFill);
    EXPECT_EQ(screen.outline, kOutlineColour);
    EXPECT_EQ(screen.lines[0], kLineColours[0]);
    EXPECT_EQ(screen.lines[1], kLineColours[1]);
    const ImageCopies copies(TransformCatalogue::Find(kLogCode), 11);
    for (int32 i = 0; i < copies.Count(); i++)
        EXPECT_EQ(screen.CopyColour(copies.At(i)), ToKit(copies.At(i).colour));
}
