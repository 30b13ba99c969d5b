#include "VordaneView.h"

#include "PlanePainter.h"

void VordaneView::Draw(BRect)
{
    gridPixels = PlanePainter::PaintImage(*this, Bounds(), this);
    ReportGrid();
}
