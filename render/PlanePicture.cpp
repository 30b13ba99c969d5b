/*
 * Passes its whole bounds to the plane painter at each draw, a domain taking precedence over an
 * image; it keeps only pointers to them, so both must outlive the view.
 */
#include "render/PlanePicture.h"

#include "paint/PlanePainter.h"

PlanePicture::PlanePicture(BRect frame, const DomainShape* domain, const ImageRecord* image,
                           int32 lines, const PictureStyle& style)
    : BView(frame, "PlanePicture", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fDomain(domain), fImage(image),
      fLines(lines), fStyle(style)
{
}

void PlanePicture::Draw(BRect)
{
    if (fDomain != nullptr)
        PlanePainter::PaintDomain(*fDomain, Bounds(), this, fLines, fStyle);
    else if (fImage != nullptr)
        PlanePainter::PaintImage(*fImage, Bounds(), this, fStyle);
}
