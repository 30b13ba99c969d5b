#pragma once

#include "paint/PictureStyle.h"

#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

class BView;
class ImageRecord;
struct DomainShape;

// The two pictures of the system, each drawn by one function for the windows and for the
// pictures written without a window alike: the domain over its polar grid, and an image with
// its branch copies, its corner dots and its grid. `target` is any view to draw with, in a
// window or in none; `bounds` is the part of it the picture fills. Both leave the target's
// high colour as they found it and answer the spacing of the finest grid circles, in pixels,
// which the windows report to the constants window.
class PlanePainter {
public:
    // With `lines` above 0 the domain shows its coordinate lines, that many of each family;
    // an image shows the lines it carries while they are shown.
    // `style` adds axes and a title and chooses the palette; its default is the plain picture.
    static float PaintDomain(const DomainShape& domain, BRect bounds, BView* target,
                             int32 lines = 0, const PictureStyle& style = {});
    static float PaintImage(const ImageRecord& image, BRect bounds, BView* target,
                            const PictureStyle& style = {});

    // The 4 x 4 marker of special point `index` (0 to 3, in the order of
    // DomainShape::SpecialPixels) at pixel `point`: each sits inside the domain's corner.
    static BRect CornerMarker(int32 index, BPoint point);
};
