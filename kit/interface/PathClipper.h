#pragma once

#include <vector>

// A point in surface (device) coordinates, kept in double precision until it is known to lie
// near the visible area.
struct DevicePoint {
    double x;
    double y;

    bool operator==(const DevicePoint& other) const { return x == other.x && y == other.y; }
};

// Clips outlines to a box before cairo sees them. Cairo's device coordinates wrap at 2^24, so a
// vertex far outside the view must never reach it; but simply clamping vertices would move the
// edges that cross the view. The clipper therefore maps the path onto the box by the nearest
// point (a coordinate-wise clamp) after splitting every edge where it crosses one of the box's
// four lines. Within each piece the clamp is affine, so the result is exactly the clamped path:
// it is unchanged inside the box, runs along the box's border outside it, and winds around every
// point inside the box exactly as often as the original did. Filled with the non-zero rule it
// covers the inside of the box exactly as the original would; stroked, its border runs are
// invisible as long as the box reaches far enough beyond the view.
class PathClipper {
public:
    PathClipper(double left, double top, double right, double bottom);

    // Replaces `out` with the clipped path of `in`. A closed path includes the edge from the
    // last vertex back to the first. Repeated points and straight runs along one border line
    // are merged, so the result has at most a few points more than there are crossings.
    void Clip(const std::vector<DevicePoint>& in, bool closed, std::vector<DevicePoint>& out) const;

    bool Contains(DevicePoint p) const
    {
        return p.x >= fLeft && p.x <= fRight && p.y >= fTop && p.y <= fBottom;
    }

private:
    DevicePoint Clamp(DevicePoint p) const;
    void AddEdge(DevicePoint from, DevicePoint to, std::vector<DevicePoint>& out) const;
    void Append(DevicePoint p, std::vector<DevicePoint>& out) const;
    bool OnSameBorder(DevicePoint a, DevicePoint b, DevicePoint c) const;

    double fLeft;
    double fTop;
    double fRight;
    double fBottom;
};
