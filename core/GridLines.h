#pragma once

#include "complex/PlainTypes.h"

#include <vector>

// The image of one coordinate line of the domain, in complex units: the pieces it is drawn
// in, broken where the line meets a pole or a branch point or jumps a cut, and the path that
// led its walk from the outline to the line's start. That path is not drawn: mapping the image
// again maps it first, so that the line's next image starts on the sheet the outline's does.
struct GridLine {
    // 0: the lines parallel to the real axis and the radii; 1: the lines parallel to the
    // imaginary axis and the concentric circles.
    int32 family = 0;
    // The index in the image's outline points where the path to the line starts.
    int32 anchor = 0;
    std::vector<PlanePoint> connector;
    std::vector<std::vector<PlanePoint>> pieces;
};

// The images of the domain's coordinate lines that an image carries, and whether its view
// shows them. An image made while the domain window showed no lines has none.
class GridLines {
public:
    static constexpr int32 kFamilies = 2;

    bool Empty() const { return lines.empty(); }
    // Moves every point by (dx, dy) units, as the image's outline is moved.
    void Move(float dx, float dy);

    std::vector<GridLine> lines;
    bool shown = true;
    // The lines of each family the domain was walked with (0 for an image of an image, whose
    // lines come from its source's): what a new mapping of the domain asks for again.
    int32 perFamily = 0;
};
