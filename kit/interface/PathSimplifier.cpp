#include "kit/interface/PathSimplifier.h"

#include <cmath>

void PathSimplifier::Simplify(const std::vector<DevicePoint>& points, bool closed, double tolerance,
                              std::vector<DevicePoint>& out)
{
    out.clear();
    if (points.empty())
        return;
    closed = closed && points.size() > 2;
    size_t count = points.size() + (closed ? 1 : 0);
    auto at = [&](size_t i) -> const DevicePoint& { return points[i < points.size() ? i : 0]; };
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };

    // Each run starts at an anchor and grows while one chord from the anchor can pass within
    // the tolerance of every vertex inside it. A vertex at distance r allows the chord
    // directions within asin(tolerance / r) of its own; the directions all of them allow form
    // a wedge, kept as its two bounding unit vectors, so a vertex costs the same however long
    // the run. The end must also lie at least as far out as every vertex inside the run, so a
    // run that turns back keeps its tip.
    size_t anchor = 0;
    out.push_back(at(0));
    while (anchor + 1 < count) {
        const DevicePoint& a = at(anchor);
        bool haveWedge = false;
        double loX = 0, loY = 0, hiX = 0, hiY = 0;
        double farthest = 0;
        size_t last = anchor + 1;
        for (size_t j = anchor + 1; j < count; j++) {
            double qx = at(j).x - a.x, qy = at(j).y - a.y;
            double r = std::sqrt(qx * qx + qy * qy);
            if (j > anchor + 1) {
                bool inWedge =
                    !haveWedge || (cross(loX, loY, qx, qy) >= 0 && cross(qx, qy, hiX, hiY) >= 0 &&
                                   qx * (loX + hiX) + qy * (loY + hiY) > 0);
                if (!inWedge || r < farthest)
                    break;
            }
            last = j;
            farthest = std::max(farthest, r);
            if (r > tolerance) {
                double vx = qx / r, vy = qy / r;
                double sine = tolerance / r;
                double cosine = std::sqrt(1 - sine * sine);
                // The vertex's own cone: its direction turned clockwise and counter-clockwise.
                double cwX = vx * cosine + vy * sine, cwY = vy * cosine - vx * sine;
                double ccwX = vx * cosine - vy * sine, ccwY = vy * cosine + vx * sine;
                if (!haveWedge) {
                    loX = cwX, loY = cwY, hiX = ccwX, hiY = ccwY;
                    haveWedge = true;
                } else {
                    if (cross(loX, loY, cwX, cwY) > 0)
                        loX = cwX, loY = cwY;
                    if (cross(ccwX, ccwY, hiX, hiY) > 0)
                        hiX = ccwX, hiY = ccwY;
                    if (cross(loX, loY, hiX, hiY) < 0)
                        break;
                }
            }
        }
        if (!(at(last) == out.back()))
            out.push_back(at(last));
        anchor = last;
    }
    // A closed outline came back to its first vertex, which need not be listed twice.
    if (closed && out.size() > 1 && out.back() == out.front())
        out.pop_back();
}
