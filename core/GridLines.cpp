/*
 * Translates stored line images in place, giving connectors and drawn pieces one common offset so
 * that a later mapping still finds them joined up.
 */
#include "core/GridLines.h"

namespace {

void MovePoints(std::vector<PlanePoint>* points, float dx, float dy)
{
    for (PlanePoint& p : *points) {
        p.x += dx;
        p.y += dy;
    }
}

} // namespace

void GridLines::Move(float dx, float dy)
{
    for (GridLine& line : lines) {
        MovePoints(&line.connector, dx, dy);
        for (std::vector<PlanePoint>& piece : line.pieces)
            MovePoints(&piece, dx, dy);
    }
}
