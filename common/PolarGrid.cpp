#include "common/PolarGrid.h"

#include "kit/interface/View.h"

#include <algorithm>
#include <cmath>

namespace {

// No two stroked circles lie closer together than this many pixels.
constexpr double kMinSpacing = 1.0;

// Larger than the number of circles any view can hold, so a counter clamped to it behaves
// as the exact one would over the circles that are drawn.
constexpr double kCounterLimit = 1e12;

// How far a band's outline may stray from its circles, in pixels, and the most points it has.
constexpr double kBandTolerance = 0.05;
constexpr double kBandPointLimit = 1 << 16;

constexpr double kPi = 3.14159265358979323846;

// A ring count rounded half away from zero; counts below 3 switch the level off.
int64_t RingCount(float quotient)
{
    double rounded = std::round(double(quotient));
    if (!(rounded >= 3))
        return 0;
    return int64_t(std::min(rounded, kCounterLimit));
}

// The circles' radii as float sums: r(1) = s, r(k + 1) = r(k) + s, each sum rounded to a float.
class RingWalk {
public:
    explicit RingWalk(float spacing) : fSpacing(spacing), fRadius(spacing) {}

    int64_t Index() const { return fIndex; }
    float Radius() const { return fRadius; }

    // The next circle; false, leaving the walk where it is, when the float sum no longer grows.
    bool Step()
    {
        const float next = fRadius + fSpacing;
        if (!(next > fRadius))
            return false;
        fRadius = next;
        ++fIndex;
        return true;
    }

    // Walks on to the first circle whose radius is at least `target`, or to the last one.
    // Within a binade [2^e, 2^(e+1)) a float sum is r + s rounded to a multiple of the binade's
    // ulp, so the step depends on nothing but the parity of r in ulps; once two steps in a row
    // agree, every step does up to the sum that leaves the binade, and those are taken at once.
    void SkipTo(double target)
    {
        float lastStep = 0;
        bool lastInBinade = false;
        while (fRadius < target) {
            const float before = fRadius;
            if (!Step())
                return;
            const float step = fRadius - before;
            const bool inBinade = std::ilogb(fRadius) == std::ilogb(before);
            if (inBinade && lastInBinade && step == lastStep) {
                const double top = std::ldexp(1.0, std::ilogb(fRadius) + 1);
                // Steps t = 0, 1, ... from here keep the rule while r + t * step + s < top;
                // one is left for Step to take, and the walk stops below the target.
                const double inside = std::ceil((top - double(fSpacing) - fRadius) / step) - 2;
                const double below = std::ceil((target - fRadius) / step) - 1;
                const double jump = std::min(inside, below);
                if (jump >= 1) {
                    fRadius = float(double(fRadius) + jump * double(step));
                    fIndex += int64_t(jump);
                }
            }
            lastStep = step;
            lastInBinade = inBinade;
        }
    }

private:
    float fSpacing;
    float fRadius;
    int64_t fIndex = 1;
};

} // namespace

PolarGrid::PolarGrid(BRect bounds, BPoint origin, double pixelsPerUnit)
    : fBounds(bounds), fOrigin(origin),
      fMaxRadius(1.4f * std::max({bounds.right - origin.x, bounds.bottom - origin.y,
                                  origin.x - bounds.left, origin.y - bounds.top})),
      fCount1(0), fCount2(0)
{
    float s0 = float(pixelsPerUnit * 40 / 25);
    fStep = s0;
    fCount1 = RingCount(s0 / 35);
    if (fCount1 != 0) {
        float s1 = s0 / 4;
        fStep = s1;
        fCount2 = RingCount(s1 / 30);
        if (fCount2 != 0)
            fStep = s1 / 4;
    }

    fSpacing = fStep;
    if (std::isfinite(fStep) && !(fStep >= kMinSpacing)) {
        if (fStep > 0)
            fSpacing = float(fStep * std::ceil(kMinSpacing / fStep));
        else
            fSpacing = float(kMinSpacing);
    }
}

rgb_color PolarGrid::ColourOf(int64_t index) const
{
    // Circle 1 is of the finest active level; after it, every N2-th circle is of the middle
    // level with level 2 active, and every N1-th of the coarse one with level 1 alone.
    if (fCount2 != 0)
        return index > 1 && (index - 1) % fCount2 == 0 ? kMiddleColour : kFineColour;
    if (fCount1 != 0)
        return index > 1 && (index - 1) % fCount1 == 0 ? kCoarseColour : kMiddleColour;
    return kCoarseColour;
}

double PolarGrid::Nearest() const
{
    const double dx =
        std::max({double(fBounds.left) - fOrigin.x, 0.0, double(fOrigin.x) - fBounds.right});
    const double dy =
        std::max({double(fBounds.top) - fOrigin.y, 0.0, double(fOrigin.y) - fBounds.bottom});
    return std::hypot(dx, dy);
}

double PolarGrid::Farthest() const
{
    const double dx = std::max(std::fabs(double(fOrigin.x) - fBounds.left),
                               std::fabs(double(fOrigin.x) - fBounds.right));
    const double dy = std::max(std::fabs(double(fOrigin.y) - fBounds.top),
                               std::fabs(double(fOrigin.y) - fBounds.bottom));
    return std::hypot(dx, dy);
}

PolarGrid::Shapes PolarGrid::Geometry() const
{
    Shapes shapes;
    const double top = fBounds.top - kMargin;
    const double bottom = fBounds.bottom + kMargin;
    const double left = fBounds.left - kMargin;
    const double right = fBounds.right + kMargin;

    // The lines run from edge to edge of the bounds; one that passes the view by is left out.
    if (fOrigin.x >= left && fOrigin.x <= right)
        shapes.lines.push_back({BPoint(fOrigin.x, fBounds.top), BPoint(fOrigin.x, fBounds.bottom)});
    if (fOrigin.y >= top && fOrigin.y <= bottom)
        shapes.lines.push_back({BPoint(fBounds.left, fOrigin.y), BPoint(fBounds.right, fOrigin.y)});
    // The diagonals through z = 0 at +-30 and +-60 degrees, from the left edge to the right.
    // The origin usually stands at the view's centre, where both ends lie as far from it;
    // a picture framed elsewhere (vordane-render --view) keeps them through 0 all the same.
    const float toLeft = fOrigin.x - fBounds.left;
    const float toRight = fBounds.right - fOrigin.x;
    for (float t : {0.57735027f, 1.732050808f}) {
        for (float sign : {1.0f, -1.0f}) {
            const Line line{BPoint(fBounds.left, fOrigin.y + sign * toLeft * t),
                            BPoint(fBounds.right, fOrigin.y - sign * toRight * t)};
            // Each spans the bounds' width, so it crosses the view where its heights do.
            if (std::max(line.from.y, line.to.y) >= top &&
                std::min(line.from.y, line.to.y) <= bottom)
                shapes.lines.push_back(line);
        }
    }

    if (!(fSpacing > 0))
        return shapes;
    const double outermost = std::min(double(fMaxRadius), Farthest() + kMargin);
    const double innermost = Nearest() - kMargin;
    RingWalk ring(fSpacing);
    ring.SkipTo(innermost);
    // Where the sums stopped growing short of the view, no circle reaches it.
    if (!(ring.Radius() >= innermost && ring.Radius() <= outermost))
        return shapes;
    // Thinned out, the grid's own circles lie closer than a pixel.
    if (fSpacing != fStep) {
        // A hairline covers a pixel it passes in part, the next one a pixel apart the rest, and
        // the two leave (1 - a) * a of it unpainted, a sixth on average; two pixels apart they
        // share no pixel and paint half the ground. Between, the share is near the line
        // through both.
        const double d = fSpacing;
        Band band{ring.Radius(), ring.Radius(), ColourOf(ring.Index())};
        band.colour.alpha = uint8_t(std::lround(255 * std::min(1.0, (4 + d) / (6 * d))));
        while (ring.Step() && ring.Radius() <= outermost)
            band.outer = ring.Radius();
        shapes.band = band;
        return shapes;
    }
    do {
        shapes.circles.push_back({ring.Radius(), ColourOf(ring.Index())});
    } while (ring.Step() && ring.Radius() <= outermost);
    return shapes;
}

std::vector<BPoint> PolarGrid::BandOutline(const Band& band) const
{
    // Half a pen beyond the circles' own radii, and no further than the view needs: a ring
    // reaching past the view's farthest corner covers it as the whole ring would.
    const double nearest = Nearest() - kMargin;
    const double farthest = Farthest() + kMargin;
    const double outer = std::min(double(band.outer) + 0.5, farthest);
    const double inner = std::max(double(band.inner) - 0.5, nearest);
    std::vector<BPoint> outline;
    if (!(outer > inner) || !(outer > 0))
        return outline;

    // The angles under which the view (with its margin) is seen from the origin: all of them
    // when the origin lies in it, else less than a half turn around the way to its centre.
    const double ox = fOrigin.x;
    const double oy = fOrigin.y;
    const double left = fBounds.left - kMargin, right = fBounds.right + kMargin;
    const double top = fBounds.top - kMargin, bottom = fBounds.bottom + kMargin;
    double from = 0;
    double to = 2 * kPi;
    const bool around = ox >= left && ox <= right && oy >= top && oy <= bottom;
    if (!around) {
        // Screen y points down; the angle is taken in screen coordinates throughout.
        const double towards = std::atan2((top + bottom) / 2 - oy, (left + right) / 2 - ox);
        double low = 0, high = 0;
        for (double x : {left, right}) {
            for (double y : {top, bottom}) {
                double a = std::atan2(y - oy, x - ox) - towards;
                a = std::remainder(a, 2 * kPi);
                low = std::min(low, a);
                high = std::max(high, a);
            }
        }
        from = towards + low;
        to = towards + high;
    }
    auto arc = [&](double radius, double start, double end) {
        // Chords of this angle stay within the tolerance of the circle.
        const double step = std::sqrt(8 * kBandTolerance / radius);
        const double count = std::min(std::ceil(std::fabs(end - start) / step), kBandPointLimit);
        const int n = std::max(1, int(count));
        for (int i = 0; i <= n; i++) {
            const double a = start + (end - start) * i / n;
            outline.push_back(
                BPoint(float(ox + radius * std::cos(a)), float(oy + radius * std::sin(a))));
        }
    };
    arc(outer, from, to);
    if (inner > 0)
        arc(inner, to, from); // the other way round, so the hole winds to zero
    else if (!around)
        outline.push_back(BPoint(fOrigin.x, fOrigin.y));
    return outline;
}

void PolarGrid::Draw(BView* view) const
{
    const Shapes shapes = Geometry();
    view->SetHighColor(kLineColour);
    for (const Line& line : shapes.lines)
        view->StrokeLine(line.from, line.to);
    for (const Circle& circle : shapes.circles) {
        const float r = circle.radius;
        view->SetHighColor(circle.colour);
        view->StrokeEllipse(BRect(fOrigin.x - r, fOrigin.y - r, fOrigin.x + r, fOrigin.y + r));
    }
    if (shapes.band.has_value()) {
        const std::vector<BPoint> outline = BandOutline(*shapes.band);
        const drawing_mode mode = view->DrawingMode();
        view->SetDrawingMode(B_OP_ALPHA);
        view->SetHighColor(shapes.band->colour);
        view->FillPolygon(outline.data(), int32(outline.size()));
        view->SetDrawingMode(mode);
    }
}
