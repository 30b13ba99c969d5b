#pragma once

#include "render/StepFigures.h"

#include <string>
#include <vector>

// The figures of a chain of mapping steps as one JSON document, for scripts:
//
//   {"steps": [{"step": 1, "code": 301, "title": "1: W = Z^2",
//               "log": {"NP": 1, "nC": 1, "copies": 1, "N": 123},
//               "passes": 1, "copies": 1, "imageOutside": false, "partial": false,
//               "outlineCount": 124, "cornerCount": 5, "corners": [[0, 11.52], ...],
//               "outline": [...]}, ...]}
//
// Points are [re, im] pairs written with the nine significant digits that give back the
// stored floats exactly; a point that is not finite (a pole on the boundary) is null. "N" is
// null for the steps whose log holds none, and "outline" appears only when asked for; so does
// "lines", for an image that carries coordinate lines:
//
//   "lines": [{"family": 0, "copies": [[[[re, im], ...], ...], ...]}, {"family": 1, ...}]
//
// family 0 being the lines parallel to the real axis and the radii, family 1 those parallel
// to the imaginary axis and the circles; each copy (the principal image first, then the
// branch copies in the order they are drawn) lists the pieces its lines are drawn in.
class FiguresJson {
public:
    static std::string Write(const std::vector<StepFigures>& steps, bool withOutline);

    // A text as a JSON string, quotes included.
    static std::string Quote(const std::string& text);
};
