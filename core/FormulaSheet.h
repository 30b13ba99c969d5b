#pragma once

#include "complex/PlainTypes.h"

#include <functional>
#include <vector>

class Formula;

// One walk of a formula: the branches its multi-valued nodes start on, and what the walk
// reports back once it has walked: the branches at the start of every pass, and how many
// passes it took to come back to its starting sheet (or to stop, when a node with
// infinitely many branches drifted away).
struct FormulaSheet {
    const Formula* formula = nullptr;
    std::vector<int32> start;
    // The most passes the walk may take; the record is made with room for them.
    int32 passLimit = 1;
    // Whether two lists of branches stand on one sheet, which ends a pass that comes back to
    // it; unset, the branch numbers alone tell (Formula::SameSheet).
    std::function<bool(const std::vector<int32>&, const std::vector<int32>&)> sameSheet;

    std::vector<std::vector<int32>> reached;
    int32 passes = 0;
    bool closed = true;
    // Not closed because a node with infinitely many branches left its own.
    bool drifted = false;
};
