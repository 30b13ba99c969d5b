#include "PlanePicture.h"

#include "PlanePainter.h"

PlanePicture::PlanePicture(BRect frame, const DomainShape* domain, const ImageRecord* image)
    : BView(frame, "PlanePicture", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fDomain(domain), fImage(image)
{
}

void PlanePicture::Draw(BRect)
{
    if (fDomain != nullptr)
        PlanePainter::PaintDomain(*fDomain, Bounds(), this);
    else if (fImage != nullptr)
        PlanePainter::PaintImage(*fImage, Bounds(), this);
}
