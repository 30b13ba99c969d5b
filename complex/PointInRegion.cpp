#include "complex/PointInRegion.h"

#include <cmath>

int PointInRect(PlaneRect* r, PlanePoint p)
{
    if (p.x < r->left || p.x > r->right || p.y > r->top || p.y < r->bottom)
        return -1;
    if (p.x == r->left || p.x == r->right || p.y == r->top || p.y == r->bottom)
        return 0;
    return 1;
}

namespace {

// The side of the ray's line on which vertex v (relative to p) lies, scaled by 1/|v| so that
// the sign is all that matters. A vertex on p itself gives NaN, which every test reads as
// "not positive".
double Side(PlanePoint* v, PlanePoint* d)
{
    return PointCrossProduct(v, d) / std::sqrt(PointDotProduct(v, v));
}

// Whether the edge from a to b (both relative to p), whose ends lie on different sides of the
// ray's line, meets that line ahead of p. The meeting point is a + t (b - a) with
// t = ca / (ca - cb), ca and cb being the ends' cross products with d; when an end lies on
// the line this is that end's own position along d.
bool CrossesAhead(PlanePoint* a, PlanePoint* b, PlanePoint* d)
{
    const double ca = PointCrossProduct(a, d);
    const double cb = PointCrossProduct(b, d);
    const double along = (ca * PointDotProduct(b, d) - cb * PointDotProduct(a, d)) / (ca - cb);
    return along > 0;
}

} // namespace

int PointInPolygon(PlanePoint p, PlanePoint* q, long n)
{
    if (n < 2)
        return 0;

    // The ray leaves p towards the first vertex, turned slightly clockwise so that it rarely
    // runs exactly through a vertex; q[0] itself therefore lies on its negative side.
    PlanePoint u = q[0] - p;
    PlanePoint d;
    d.x = u.x + static_cast<float>(0.125 * static_cast<double>(u.y));
    d.y = u.y - static_cast<float>(0.125 * static_cast<double>(u.x));

    const double s0 = Side(&u, &d);
    const bool first = s0 > 0;
    double prev = s0;
    PlanePoint start = u;
    long count = 0;
    for (long i = 1; i < n; i++) {
        PlanePoint v = q[i] - p;
        const double s = Side(&v, &d);
        // A vertex on the line counts as non-negative at the end of an edge and as
        // non-positive at the start of the next. Only the part of the line ahead of p is the
        // ray: judging by the end vertex alone would miscount long edges that pass close to p.
        if ((prev > 0) != (s >= 0) && CrossesAhead(&start, &v, &d)) {
            if ((prev > 0) == first)
                count++;
            else
                count--;
        }
        prev = s;
        start = v;
    }
    if ((prev > 0) != first && CrossesAhead(&start, &u, &d))
        count--;
    return count != 0 ? 1 : 0;
}

double PointDotProduct(PlanePoint* a, PlanePoint* b)
{
    return static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y;
}

double PointCrossProduct(PlanePoint* a, PlanePoint* b)
{
    return static_cast<double>(a->x) * b->y - static_cast<double>(a->y) * b->x;
}
