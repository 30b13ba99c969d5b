#pragma once

#include "paint/PictureStyle.h"

#include "kit/interface/View.h"

class ImageRecord;
struct DomainShape;

// A view in no window that draws one picture of the plane painter: the domain, or an image.
// vordane-render hands it to the picture writer, which draws it onto a PNG, SVG or PDF page
// of its size exactly as the windows' views draw the same picture on the screen.
class PlanePicture : public BView {
public:
    // `lines`: the coordinate lines of each family the domain shows; `style`: axes, title and
    // palette, as the painter takes them.
    PlanePicture(BRect frame, const DomainShape* domain, const ImageRecord* image, int32 lines = 0,
                 const PictureStyle& style = {});

    void Draw(BRect updateRect) override;

private:
    const DomainShape* fDomain;
    const ImageRecord* fImage;
    int32 fLines;
    PictureStyle fStyle;
};
