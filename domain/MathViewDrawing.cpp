// Drawing the z-plane: the domain over its polar grid, as the plane painter draws it, and the
// grid figures for the constants window.

#include "domain/MathView.h"

#include "paint/PlanePainter.h"

#include "kit/interface/Window.h"

PictureStyle MathView::Style() const
{
    return PictureStyle::OfWindow(pictureChoices.axes, pictureChoices.printPalette,
                                  Window() != nullptr ? Window()->Title() : nullptr);
}

void MathView::Draw(BRect)
{
    gridPixels = PlanePainter::PaintDomain(fShape, Bounds(), this, GridLinesShown(), Style());
    if (Window() && Window()->IsActive())
        fConstants.ShowGrid(gridPixels, fShape.pixelsPerUnit);
}
