#include "kit/interface/PathClipper.h"

#include <algorithm>
#include <cmath>
#include <utility>

PathClipper::PathClipper(double left, double top, double right, double bottom)
    : fLeft(left), fTop(top), fRight(right), fBottom(bottom)
{
}

DevicePoint PathClipper::Clamp(DevicePoint p) const
{
    return DevicePoint{std::clamp(p.x, fLeft, fRight), std::clamp(p.y, fTop, fBottom)};
}

bool PathClipper::OnSameBorder(DevicePoint a, DevicePoint b, DevicePoint c) const
{
    if (a.x == b.x && b.x == c.x && (a.x == fLeft || a.x == fRight))
        return true;
    return a.y == b.y && b.y == c.y && (a.y == fTop || a.y == fBottom);
}

void PathClipper::Append(DevicePoint p, std::vector<DevicePoint>& out) const
{
    size_t n = out.size();
    if (n > 0 && out[n - 1] == p)
        return;
    // A run along one border line lies outside the box, so only its ends matter.
    if (n > 1 && OnSameBorder(out[n - 2], out[n - 1], p)) {
        out[n - 1] = p;
        return;
    }
    out.push_back(p);
}

// Where the edge from a to b crosses the line at `value` of one coordinate, interpolated from
// the end nearer the line so that a far end costs as little precision as possible.
static double CrossingOther(double aMain, double aOther, double bMain, double bOther, double value)
{
    if (std::fabs(value - aMain) <= std::fabs(value - bMain))
        return aOther + (value - aMain) * (bOther - aOther) / (bMain - aMain);
    return bOther + (value - bMain) * (aOther - bOther) / (aMain - bMain);
}

void PathClipper::AddEdge(DevicePoint from, DevicePoint to, std::vector<DevicePoint>& out) const
{
    // Both ends inside: nothing is crossed, which is by far the most common case.
    if (Contains(from) && Contains(to)) {
        if (out.empty() || !(out.back() == to))
            out.push_back(to);
        return;
    }

    struct Crossing {
        double t;
        DevicePoint point;
    };
    Crossing crossings[4];
    int count = 0;
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    for (double x : {fLeft, fRight}) {
        if ((from.x < x && to.x > x) || (from.x > x && to.x < x)) {
            double y = CrossingOther(from.x, from.y, to.x, to.y, x);
            crossings[count++] = {(x - from.x) / dx, DevicePoint{x, y}};
        }
    }
    for (double y : {fTop, fBottom}) {
        if ((from.y < y && to.y > y) || (from.y > y && to.y < y)) {
            double x = CrossingOther(from.y, from.x, to.y, to.x, y);
            crossings[count++] = {(y - from.y) / dy, DevicePoint{x, y}};
        }
    }
    // At most four crossings: an insertion sort is all it takes.
    for (int i = 1; i < count; i++) {
        for (int k = i; k > 0 && crossings[k].t < crossings[k - 1].t; k--)
            std::swap(crossings[k], crossings[k - 1]);
    }
    for (int i = 0; i < count; i++)
        Append(Clamp(crossings[i].point), out);
    Append(Clamp(to), out);
}

void PathClipper::Clip(const std::vector<DevicePoint>& in, bool closed,
                       std::vector<DevicePoint>& out) const
{
    out.clear();
    if (in.empty())
        return;
    out.reserve(in.size() + 8);
    Append(Clamp(in[0]), out);
    for (size_t i = 1; i < in.size(); i++)
        AddEdge(in[i - 1], in[i], out);
    if (closed && in.size() > 2) {
        AddEdge(in.back(), in[0], out);
        if (out.size() > 1 && out.back() == out.front())
            out.pop_back();
    }
}
