#pragma once

#include "kit/interface/PathClipper.h"

#include <vector>

// The outline of an axis-aligned ellipse as a polygon, detailed only where it passes through a
// box around the view. Cairo's own arcs are fine for ellipses of view size, but one a million
// times larger would need millions of segments and coordinates beyond cairo's range.
//
// The outline is walked in eight monotone pieces: per quadrant a flat piece, parametrised by x,
// and a steep piece, parametrised by y, split where the slope is 1. Each piece is sampled only
// over the part of its parameter range that lies in the box, with steps set by the local
// curvature; the parts outside are replaced by chords, which stay outside the box because a
// monotone piece on one side of a box line has its chord on that side too. The result winds
// once around every point of the box that lies inside the ellipse, and its detail is bounded by
// the box's size, whatever the ellipse's.
//
// Coordinates are computed from the distances to the bounding edges rather than from the
// centre, so a part of a huge ellipse near the view comes out as precisely as its edges allow.
class EllipseOutline {
public:
    // The ellipse inscribed in [left, right] x [top, bottom] (surface coordinates, left < right,
    // top < bottom), detailed inside `box`. `tolerance` is the largest distance in pixels
    // between the polygon and the curve inside the box.
    EllipseOutline(double left, double top, double right, double bottom, double tolerance = 0.1);

    // Replaces `out` with the closed outline, clockwise on screen.
    void Build(double boxLeft, double boxTop, double boxRight, double boxBottom,
               std::vector<DevicePoint>& out) const;

private:
    struct Piece;

    DevicePoint At(const Piece& piece, double parameter, double* curvature) const;
    void AddPiece(const Piece& piece, double boxLow, double boxHigh, double otherLow,
                  double otherHigh, std::vector<DevicePoint>& out) const;

    double fLeft;
    double fTop;
    double fRight;
    double fBottom;
    double fTolerance;
};
