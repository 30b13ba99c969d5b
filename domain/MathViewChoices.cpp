// The domain window's choices: how its picture is dressed, its coordinate lines and "Follow
// Domain". The window's commands read and set them as one value (WindowCommands).

#include "domain/MathView.h"

PlaneChoices MathView::Choices() const
{
    return {.axes = pictureChoices.axes,
            .printPalette = pictureChoices.printPalette,
            .gridLines = gridLinesShown,
            .gridLineCount = gridLineCount,
            .followDomain = IsFollowing()};
}

void MathView::SetChoices(const PlaneChoices& choices)
{
    pictureChoices = {choices.axes, choices.printPalette};
    gridLinesShown = choices.gridLines;
    gridLineCount = choices.gridLineCount;
    if (choices.followDomain != IsFollowing())
        SetFollowing(choices.followDomain);
    Invalidate();
}
