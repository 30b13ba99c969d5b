#include "image/VordaneView.h"

#include "paint/PlaneColours.h"
#include "paint/PlanePainter.h"

#include "kit/interface/Font.h"
#include "kit/interface/Window.h"

#include <cmath>

PictureStyle VordaneView::Style() const
{
    return PictureStyle::OfWindow(pictureChoices.axes, pictureChoices.printPalette,
                                  Window() != nullptr ? Window()->Title() : nullptr);
}

void VordaneView::Draw(BRect)
{
    gridPixels = PlanePainter::PaintImage(*fImage, Bounds(), this, Style());
    // The note tells the user about the window; a saved picture shows the image alone.
    if (!fFollowNote.empty() && !IsPrinting())
        DrawFollowNote();
    ReportGrid();
}

// The note stands on a strip of the background along the top of the view, so that it reads
// over any image. It belongs to the window, not to the picture of the image, which the
// renderer draws the same with or without it.
void VordaneView::DrawFollowNote()
{
    BFont saved;
    GetFont(&saved);
    const rgb_color high = HighColor();
    SetFont(be_plain_font);
    SetFontSize(11);
    font_height height;
    GetFontHeight(&height);
    const BRect bounds = Bounds();
    const float bottom = bounds.top + std::ceil(height.ascent + height.descent) + 3;
    SetHighColor(kPlaneBackground);
    FillRect(BRect(bounds.left, bounds.top, bounds.right, bottom));
    SetHighColor(kOutlineColour);
    DrawString(fFollowNote.c_str(), BPoint(bounds.left + 4, bounds.top + 2 + height.ascent));
    SetHighColor(high);
    SetFont(&saved);
}
