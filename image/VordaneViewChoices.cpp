// An image window's choices: how its picture is dressed and whether it shows the coordinate
// lines it carries. The window's commands read and set them as one value (WindowCommands).

#include "image/VordaneView.h"

#include "kit/interface/Window.h"

PlaneChoices VordaneView::Choices() const
{
    return {.axes = pictureChoices.axes,
            .printPalette = pictureChoices.printPalette,
            .gridLines = fImage->lines.shown && !fImage->lines.Empty(),
            .gridLineCount = fImage->lines.perFamily,
            .followDomain = Following()};
}

void VordaneView::SetChoices(const PlaneChoices& choices)
{
    pictureChoices = {choices.axes, choices.printPalette};
    // An image made without lines has them mapped now; one that cannot keeps none shown.
    if (choices.gridLines && fImage->lines.Empty() && Window() != nullptr)
        MapLines();
    fImage->lines.shown = choices.gridLines;
    // Before its window is first shown the view has nothing on the screen to redraw.
    if (Window() != nullptr && !Window()->IsHidden())
        Invalidate();
}

void VordaneView::MappedFrom(const DomainShape& domain, const TransformEvaluator& constants,
                             int32 linesPerFamily)
{
    fDomain = domain;
    fDomainConstants = constants;
    fDomainLines = linesPerFamily;
}

bool VordaneView::CanHaveLines() const
{
    return !fImage->lines.Empty() || fDomain.has_value();
}
