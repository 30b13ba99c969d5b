/*
 * Works out and draws the scale around a plane picture: axis lines, tick marks, numbers, a spacing
 * note and a title. Paint drives the rest: it widens the grid spacing into a tick distance, thins
 * the numbers, finds where the axes cross and walks the ticks of each axis, formatting numbers on
 * the way. Tick indices count from the plane's zero, even when zero lies outside the picture.
 * Paint changes the view's font and colour as it goes, so both are saved before the first change
 * and put back at the end.
 */
#include "paint/PlaneAxes.h"

#include "kit/interface/Font.h"
#include "kit/interface/View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Room kept between text and the picture's edge, in pixels.
constexpr float kEdgeGap = 4;

float Ascent(const BFont& font)
{
    font_height height;
    font.GetHeight(&height);
    return height.ascent;
}

// The ticks of one axis: index i lies at `zero` + i * `spacing` pixels, for every i whose
// pixel lies within [from, to]. Calls draw(i, pixel) with the pixel rounded to a whole one,
// so that each tick is one crisp column or row.
template <typename Draw>
void ForEachTick(double zero, double spacing, double from, double to, Draw&& draw)
{
    // With zero at 100, spacing 16 and a range of 0 to 200, i runs from -6 (pixel 4) to 6 (pixel
    // 196). The spacing must be positive, which Paint checks first.
    const double first = std::ceil((from - zero) / spacing);
    const double last = std::floor((to - zero) / spacing);
    for (double i = first; i <= last; i++)
        draw(static_cast<long long>(i), static_cast<float>(std::floor(zero + i * spacing + 0.5)));
}

} // namespace

double PlaneAxes::TickPixels(double gridPixels)
{
    // Written as a negation so that NaN is turned away too. Zero would otherwise keep the loop
    // below running forever.
    if (!(gridPixels > 0) || !std::isfinite(gridPixels))
        return 0;
    double spacing = gridPixels;
    // A grid of 6 pixels becomes 24; one of 8 or more is kept as it is.
    while (spacing < kMinTickPixels)
        spacing *= 4;
    return spacing;
}

int32 PlaneAxes::LabelEvery(double tickPixels)
{
    int32 every = 1;
    // Ticks 24 pixels apart give 2, ticks 8 apart give 8 (64 pixels). The distance must be above 0
    // for the loop to end properly.
    while (tickPixels * every < kMinLabelPixels)
        every *= 2;
    return every;
}

std::string PlaneAxes::Number(double units, double stepUnits)
{
    // The tolerance is relative to the step, so a rounding residue near zero still reads as 0 at
    // any zoom. The step itself must not be zero, since its logarithm is taken next.
    if (std::fabs(units) < std::fabs(stepUnits) * 1e-6)
        return "0";
    // Enough digits to tell neighbouring ticks apart, and no trailing noise of binary
    // fractions.
    const int digits =
        std::clamp(2 - static_cast<int>(std::floor(std::log10(std::fabs(stepUnits)))), 0, 12);
    char text[64];
    if (std::fabs(units) >= 1e6 || std::fabs(units) < 1e-4) {
        std::snprintf(text, sizeof text, "%.3g", units);
    } else {
        // A step of 0.4 gives three digits, so 1.6 is first written as "1.600".
        std::snprintf(text, sizeof text, "%.*f", digits, units);
        // "1.60" reads as "1.6", "2.0" as "2".
        std::string number(text);
        // Without a decimal point the zeros are significant: trimming "100" would leave "1".
        if (number.find('.') != std::string::npos) {
            number.erase(number.find_last_not_of('0') + 1);
            if (number.back() == '.')
                number.pop_back();
        }
        return number;
    }
    return text;
}

BPoint PlaneAxes::Crossing(BRect bounds, const UnitScale& scale)
{
    const PlanePoint zero = scale.Origin();
    auto hold = [](double value, float low, float high) {
        // Clamping does not settle NaN, so a value that is not finite goes to the low edge.
        if (!std::isfinite(value))
            return low;
        return static_cast<float>(std::floor(std::clamp(value, double(low), double(high)) + 0.5));
    };
    return BPoint(hold(zero.x, bounds.left, bounds.right), hold(zero.y, bounds.top, bounds.bottom));
}

void PlaneAxes::Paint(BRect bounds, const UnitScale& scale, double gridPixels,
                      const PictureStyle& style, const PlanePalette& palette, BView* target)
{
    if (!style.HasText())
        return;
    const rgb_color savedColour = target->HighColor();
    BFont savedFont;
    target->GetFont(&savedFont);
    target->SetHighColor(palette.outline);

    if (style.axes) {
        BFont small;
        small.SetSize(kLabelSize);
        // Set before any StringWidth call, which measures in the view's current font.
        target->SetFont(&small);
        const float ascent = Ascent(small);
        const BPoint cross = Crossing(bounds, scale);
        target->StrokeLine(BPoint(bounds.left, cross.y), BPoint(bounds.right, cross.y));
        target->StrokeLine(BPoint(cross.x, bounds.top), BPoint(cross.x, bounds.bottom));

        const double tick = TickPixels(gridPixels);
        const double ppu = scale.PixelsPerUnit();
        // Both values are divided by below. When either is not positive, the axis lines and title
        // still appear, without ticks, numbers or note.
        if (tick > 0 && ppu > 0) {
            const double stepUnits = tick / ppu;
            const int32 every = LabelEvery(tick);
            // Numbers go below the real axis and left of the imaginary one, or to the other
            // side when the axis runs along that edge.
            const bool below = cross.y + kTickReach + ascent + kEdgeGap <= bounds.bottom;
            // The side is chosen once for the whole axis: with the left edge at 0, a crossing at
            // 47 puts the numbers left, one at 46 puts them right.
            const bool left = cross.x - kTickReach - kEdgeGap - 40 >= bounds.left;
            ForEachTick(scale.Origin().x, tick, bounds.left, bounds.right,
                        [&](long long i, float x) {
                            target->StrokeLine(BPoint(x, cross.y - kTickReach),
                                               BPoint(x, cross.y + kTickReach));
                            // The remainder is also 0 for negative multiples, so numbers fall
                            // evenly on both sides of zero.
                            if (i == 0 || i % every != 0)
                                return;
                            const std::string text = Number(double(i) * stepUnits, stepUnits);
                            const float width = target->StringWidth(text.c_str());
                            const float y = below ? cross.y + kTickReach + 1 + ascent
                                                  : cross.y - kTickReach - 2;
                            // A number the picture's edge would cut is left out.
                            if (x - width / 2 >= bounds.left && x + width / 2 <= bounds.right)
                                target->DrawString(text.c_str(), BPoint(x - width / 2, y));
                        });
            ForEachTick(
                scale.Origin().y, tick, bounds.top, bounds.bottom, [&](long long i, float y) {
                    target->StrokeLine(BPoint(cross.x - kTickReach, y),
                                       BPoint(cross.x + kTickReach, y));
                    if (i == 0 || i % every != 0)
                        return;
                    // Pixels grow downwards, the imaginary part upwards.
                    const std::string text = Number(-double(i) * stepUnits, stepUnits) + "i";
                    const float width = target->StringWidth(text.c_str());
                    const float x =
                        left ? cross.x - kTickReach - 2 - width : cross.x + kTickReach + 2;
                    // DrawString takes the baseline, so half the ascent is added to centre the
                    // number on its tick.
                    if (y - ascent / 2 >= bounds.top && y + ascent / 2 <= bounds.bottom)
                        target->DrawString(text.c_str(), BPoint(x, y + ascent / 2 - 1));
                });
            // The note gives the grid's own spacing, not the widened tick distance: at 60 pixels
            // per unit, a 6 pixel grid reads 0.1 while ticks stand 0.4 apart.
            const double gridUnits = gridPixels / ppu;
            const std::string note = "grid spacing " + Number(gridUnits, gridUnits);
            const float width = target->StringWidth(note.c_str());
            target->DrawString(note.c_str(),
                               BPoint(bounds.right - kEdgeGap - width, bounds.bottom - kEdgeGap));
        }
    }

    if (!style.title.empty()) {
        BFont big;
        big.SetSize(kTitleSize);
        big.SetFace(B_BOLD_FACE);
        target->SetFont(&big);
        const float width = target->StringWidth(style.title.c_str());
        // A title too wide to centre starts at the left gap, so its beginning stays in view.
        const float x =
            std::max(bounds.left + kEdgeGap, (bounds.left + bounds.right) / 2 - width / 2);
        target->DrawString(style.title.c_str(), BPoint(x, bounds.top + kEdgeGap + Ascent(big)));
    }

    target->SetFont(&savedFont);
    target->SetHighColor(savedColour);
}
