/*
 * Lays out the evenly spaced coordinate lines that a domain's image is drawn with, and steps their
 * number up and down. Rectangle lines run between the float-rounded edges of Units(), circle lines
 * come from the double-precision centre and radius, and a domain without area gets none.
 */
#include "core/DomainLines.h"

#include "complex/MathConstants.h"
#include "core/DomainShape.h"

#include <algorithm>
#include <cmath>

std::vector<DomainLine> DomainLines::Of(const DomainShape& shape, int32 n)
{
    std::vector<DomainLine> lines;
    if (n <= 0)
        return lines;
    if (shape.isRectangle) {
        const PlaneRect units = shape.Units();
        const double xmin = units.left;
        const double xmax = units.right;
        const double ymin = units.bottom;
        const double ymax = units.top;
        // A rectangle dragged inside out holds no point, and so no line.
        if (!(xmin < xmax && ymin < ymax))
            return lines;
        for (int32 k = 1; k <= n; k++) {
            // Dividing by n + 1 keeps the lines off the sides: n = 2 between 0 and 3 gives y = 1
            // and y = 2.
            const double y = ymin + (ymax - ymin) * k / (n + 1);
            lines.push_back({0, false, {xmin, y}, {xmax, y}, {0, 0}, 0});
        }
        for (int32 k = 1; k <= n; k++) {
            const double x = xmin + (xmax - xmin) * k / (n + 1);
            lines.push_back({1, false, {x, ymin}, {x, ymax}, {0, 0}, 0});
        }
        return lines;
    }
    const Complex centre = shape.Centre();
    const double radius = shape.Radius();
    // The negated test turns away a zero or NaN radius as well as the negative one of a reversed
    // box.
    if (!(radius > 0))
        return lines;
    // The radii start at the bottom point, where the walk of the boundary starts, and go round
    // counter-clockwise as it does.
    for (int32 j = 0; j < 2 * n; j++) {
        // Steps of pi / n make 2n radii a full turn: n = 2 gives -90, 0, 90 and 180 degrees.
        const double angle = -kHalfPi + kPi * j / n;
        const Complex rim = {centre.real + radius * std::cos(angle),
                             centre.imag + radius * std::sin(angle)};
        lines.push_back({0, false, rim, centre, {0, 0}, 0});
    }
    for (int32 k = 1; k <= n; k++) {
        const double r = radius * k / (n + 1);
        lines.push_back({1, true, {centre.real, centre.imag - r}, {0, 0}, centre, r});
    }
    return lines;
}

int32 DomainLines::More(int32 n)
{
    // Clamping stops the doubling at the top: 32 gives 64 and comes back as 32.
    return std::clamp(n * 2, kFewest, kMost);
}

int32 DomainLines::Fewer(int32 n)
{
    return std::clamp(n / 2, kFewest, kMost);
}
