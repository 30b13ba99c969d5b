#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"

#include <vector>

struct DomainShape;

// One coordinate line of the domain, in complex units: a straight segment from `from` to
// `to`, or the circle about `centre` through `from`, walked counter-clockwise from its bottom
// point.
struct DomainLine {
    int32 family;
    bool circle;
    Complex from;
    Complex to;
    Complex centre;
    double radius;
};

// The coordinate lines of the domain, n of each family, evenly spaced inside it: for a
// rectangle the lines parallel to its sides, for a circle n concentric circles and 2n radii
// from the rim to the centre. The families pair so that exp and log keep them apart: the lines
// parallel to the real axis with the radii (family 0), those parallel to the imaginary axis
// with the circles (family 1), since exp sends the first kind to rays and the second to
// circles.
class DomainLines {
public:
    static constexpr int32 kFewest = 2;
    static constexpr int32 kMost = 32;
    static constexpr int32 kStart = 8;

    // The lines of `shape` with n of each family; none for n = 0.
    static std::vector<DomainLine> Of(const DomainShape& shape, int32 n);

    // The count after "More Lines" and "Fewer Lines": doubled or halved, within the range.
    static int32 More(int32 n);
    static int32 Fewer(int32 n);
};
