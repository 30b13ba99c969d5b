#pragma once

#include "View.h"

class ImageRecord;
struct DomainShape;

// A view in no window that draws one picture of the plane painter: the domain, or an image.
// vordane-render hands it to the picture writer, which draws it onto a PNG, SVG or PDF page
// of its size exactly as the windows' views draw the same picture on the screen.
class PlanePicture : public BView {
public:
    PlanePicture(BRect frame, const DomainShape* domain, const ImageRecord* image);

    void Draw(BRect updateRect) override;

private:
    const DomainShape* fDomain;
    const ImageRecord* fImage;
};
