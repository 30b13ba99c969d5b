#include "core/OutlineRegion.h"

#include "complex/PointInRegion.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Where an edge of the outline crosses the axis, and which way: +1 from the negative side
// of the axis to the other, -1 back.
struct Crossing {
    double at;
    int direction;
};

// Whether a pole lies strictly between `from` and `to` (from < to) on the side of `sign`.
bool PoleBetween(const AxisPoles& poles, double sign, double from, double to)
{
    // The poles on this side run outwards from `first`; the first beyond the near end of the
    // stretch is found by rounding, its neighbours tried against rounding.
    const double nearEnd = sign > 0 ? from : -to;
    const double first = std::max(0.0, std::ceil((nearEnd - poles.first) / poles.spacing));
    for (const double j : {first - 1, first, first + 1}) {
        if (j < 0)
            continue;
        const double position = static_cast<float>(poles.Position(j, sign));
        if (position > from && position < to)
            return true;
    }
    return false;
}

} // namespace

OutlineRegion::OutlineRegion(const PlanePoint* points, long count) : fPoints(points), fCount(count)
{
}

bool OutlineRegion::Holds(Complex point) const
{
    const PlanePoint p(static_cast<float>(point.real), static_cast<float>(point.imag));
    return PointInPolygon(p, const_cast<PlanePoint*>(fPoints), fCount) > 0;
}

bool OutlineRegion::HoldsOrTouches(Complex point, double) const
{
    return Holds(point);
}

bool OutlineRegion::HoldsAnyOf(const AxisPoles& poles) const
{
    if (fCount < 2)
        return false;
    // A point of the axis is inside when the crossings beyond it along the axis do not cancel
    // out: the winding number counted along a ray that runs on the axis. A vertex on the axis
    // counts as lying on its positive side, so that each crossing is counted once.
    std::vector<Crossing> crossings;
    for (long i = 0; i < fCount; i++) {
        const PlanePoint a = fPoints[i];
        const PlanePoint b = fPoints[(i + 1) % fCount];
        const double acrossA = poles.imaginaryAxis ? a.x : a.y;
        const double acrossB = poles.imaginaryAxis ? b.x : b.y;
        if ((acrossA >= 0) == (acrossB >= 0))
            continue;
        const double alongA = poles.imaginaryAxis ? a.y : a.x;
        const double alongB = poles.imaginaryAxis ? b.y : b.x;
        const double at = alongA + (alongB - alongA) * (acrossA / (acrossA - acrossB));
        if (std::isfinite(at))
            crossings.push_back({at, acrossB >= 0 ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& x, const Crossing& y) { return x.at < y.at; });

    int winding = 0;
    for (size_t k = crossings.size(); k-- > 1;) {
        winding += crossings[k].direction;
        const double from = crossings[k - 1].at;
        const double to = crossings[k].at;
        if (winding != 0 && from < to &&
            (PoleBetween(poles, 1, from, to) || PoleBetween(poles, -1, from, to)))
            return true;
    }
    return false;
}

std::vector<uint8> OutlineRegion::HoldsGrid(const std::vector<float>& columns,
                                            const std::vector<float>& rows) const
{
    const size_t width = columns.size();
    std::vector<uint8> held(width * rows.size(), 0);
    if (fCount < 2 || held.empty())
        return held;
    auto ask = [&](size_t i, size_t j) {
        held[j * width + i] = Holds({columns[i], rows[j]}) ? 1 : 0;
    };

    // Holds subtracts in floats, so its ray sees the outline moved by the rounding of the
    // largest coordinate in play; far more than that from every edge, its answer is the
    // outline's winding number about the point, which any ray finds.
    float largest = 0;
    bool finite = true;
    const PlanePoint* const outline = fPoints;
    for (long k = 0; k < fCount; k++) {
        const float x = std::fabs(outline[k].x);
        const float y = std::fabs(outline[k].y);
        finite &= x <= std::numeric_limits<float>::max() && y <= std::numeric_limits<float>::max();
        largest = x > largest ? x : largest;
        largest = y > largest ? y : largest;
    }
    if (!finite) {
        for (size_t j = 0; j < rows.size(); j++) {
            for (size_t i = 0; i < width; i++)
                ask(i, j);
        }
        return held;
    }
    double magnitude = largest;
    for (float c : columns)
        magnitude = std::max(magnitude, std::fabs(double(c)));
    for (float r : rows)
        magnitude = std::max(magnitude, std::fabs(double(r)));
    const double near = 1e-6 * magnitude;

    // Along each row a ray runs towards larger real parts: an edge crosses the row where one
    // end lies below it and the other on it or above, upwards +1, downwards -1. Beside the
    // crossings each row keeps the stretches of the edges within `near` of it, widened by
    // `near`, where a point is asked of Holds.
    std::vector<std::vector<Crossing>> crossings(rows.size());
    std::vector<std::vector<std::pair<double, double>>> close(rows.size());
    auto meet = [&](PlanePoint a, PlanePoint b, size_t j) {
        const double ax = a.x;
        const double ay = a.y;
        const double bx = b.x;
        const double by = b.y;
        const double y = rows[j];
        if ((ay <= y) != (by <= y))
            crossings[j].push_back({ax + (y - ay) * (bx - ax) / (by - ay), ay <= y ? 1 : -1});
        if (y < std::min(ay, by) - near || y > std::max(ay, by) + near)
            return;
        double from = std::min(ax, bx);
        double to = std::max(ax, bx);
        if (ay != by) {
            const double t0 =
                std::max(0.0, std::min((y - near - ay) / (by - ay), (y + near - ay) / (by - ay)));
            const double t1 =
                std::min(1.0, std::max((y - near - ay) / (by - ay), (y + near - ay) / (by - ay)));
            const double x0 = ax + t0 * (bx - ax);
            const double x1 = ax + t1 * (bx - ax);
            from = std::min(x0, x1);
            to = std::max(x0, x1);
        }
        close[j].push_back({from - near, to + near});
    };

    // Most edges reach no row, and are passed over in floats: each point's band is the rows
    // within twice `near` of it, found from the last point's, since the outline's points
    // follow on from each other, and an edge reaches the rows from the lower of its ends'
    // bands to the higher.
    const float reach = static_cast<float>(2 * near);
    const size_t count = rows.size();
    const float* const levels = rows.data();
    const PlanePoint* const points = fPoints;
    const long edges = fCount;
    size_t low = 0;
    auto band = [levels, count, reach, &low](float y) {
        const float bottom = y - reach;
        while (low > 0 && levels[low - 1] >= bottom)
            low--;
        while (low < count && levels[low] < bottom)
            low++;
        size_t high = low;
        while (high < count && levels[high] <= y + reach)
            high++;
        return high;
    };
    PlanePoint a = points[edges - 1];
    size_t highA = band(a.y);
    size_t lowA = low;
    for (long k = 0; k < edges; k++) {
        const PlanePoint b = points[k];
        const size_t highB = band(b.y);
        const size_t lowB = low;
        const size_t to = highA > highB ? highA : highB;
        for (size_t j = lowA < lowB ? lowA : lowB; j < to; j++)
            meet(a, b, j);
        a = b;
        lowA = lowB;
        highA = highB;
    }

    std::vector<bool> asked(held.size(), false);
    for (size_t j = 0; j < count; j++) {
        std::vector<Crossing>& row = crossings[j];
        std::sort(row.begin(), row.end(),
                  [](const Crossing& x, const Crossing& y) { return x.at < y.at; });
        int beyond = 0;
        for (const Crossing& crossing : row)
            beyond += crossing.direction;
        size_t next = 0;
        for (size_t i = 0; i < width; i++) {
            while (next < row.size() && row[next].at < columns[i])
                beyond -= row[next++].direction;
            held[j * width + i] = beyond != 0 ? 1 : 0;
        }
        for (const auto& [from, to] : close[j]) {
            for (auto column = std::lower_bound(columns.begin(), columns.end(), from);
                 column != columns.end() && *column <= to; ++column)
                asked[j * width + static_cast<size_t>(column - columns.begin())] = true;
        }
    }
    for (size_t j = 0; j < count; j++) {
        for (size_t i = 0; i < width; i++) {
            if (asked[j * width + i])
                ask(i, j);
        }
    }
    return held;
}
