#pragma once

#include "kit/interface/PathClipper.h"

#include <vector>

// Drops the vertices of a path that a straight segment passes within a tolerance of. Curves
// reach the painter sampled far more finely than a pixel needs (the mapping drivers put
// thousands of vertices on an outline, a pixel or less apart), and both cairo's filling and
// the painter's own one-pixel lines pay for every vertex.
//
// The result's vertices are a subset of the path's, in order, and every dropped vertex lies
// within the tolerance of the segment that replaces it, so the whole path does too: its
// outline moves by at most the tolerance, and so does the edge of what it fills. Runs that
// turn back on themselves keep their tips.
class PathSimplifier {
public:
    // `out` receives the kept vertices; for a closed path the closing edge is implied, as in
    // the input, and it may be simplified as well.
    static void Simplify(const std::vector<DevicePoint>& points, bool closed, double tolerance,
                         std::vector<DevicePoint>& out);
};
