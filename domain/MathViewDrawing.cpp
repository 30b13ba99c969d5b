// Drawing the z-plane: the domain over its polar grid, as the plane painter draws it, and the
// grid figures for the constants window.

#include "MathView.h"

#include "DataWindow.h"
#include "PlanePainter.h"

#include "Window.h"

DomainShape MathView::Shape() const
{
    return {origin, domainRect, pixelsPerUnit, isRectangle};
}

PictureStyle MathView::Style() const
{
    return PictureStyle::OfWindow(pictureChoices.axes, pictureChoices.printPalette,
                                  Window() != nullptr ? Window()->Title() : nullptr);
}

void MathView::Draw(BRect)
{
    gridPixels = PlanePainter::PaintDomain(Shape(), Bounds(), this, GridLinesShown(), Style());
    if (Window() && Window()->IsActive() && dataWindow && dataWindow->LockLooper()) {
        dataWindow->DrawPixels(float(gridPixels));
        dataWindow->DrawGridSize(float(gridPixels / pixelsPerUnit));
        dataWindow->UnlockLooper();
    }
}
