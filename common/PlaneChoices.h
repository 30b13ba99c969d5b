#pragma once

#include "core/DomainLines.h"
#include "kit/support/SupportDefs.h"

// The choices of a plane window that a window mapped from it takes over, as one value: how the
// picture is dressed ("Axes", "Print Palette"), its coordinate lines ("Grid Lines" and their
// number) and "Follow Domain". Both plane views answer theirs (Choices) and take a whole value
// (SetChoices), so a new image window copies its source's in one line.
//
// Of an image window: the number is the one its domain was walked with (0 for an image of an
// image, whose lines come from its source's), "Grid Lines" is on only while it carries lines,
// and "Follow Domain" is the chain's switch, which the domain window owns; an image takes
// neither the number nor the switch from the value it is given.
struct PlaneChoices {
    bool axes = false;
    bool printPalette = false;
    bool gridLines = false;
    int32 gridLineCount = DomainLines::kStart;
    bool followDomain = false;

    // The lines of each family a mapping of the domain walks: 0 while they are hidden.
    int32 LinesShown() const { return gridLines ? gridLineCount : 0; }

    bool operator==(const PlaneChoices&) const = default;
};
