#pragma once

#include "kit/interface/View.h"

// Vordane's icon, drawn with the kit from the same design as data/vordane.svg (the picture the
// desktop's menus show): a rounded card with a polar grid, the axes, an image sector and a
// domain square, and two corner dots. The view is 128 by 128, one unit of the design to a
// pixel, and belongs to no window; the application draws it once as its windows' icon.
//
// The design's translucent sector and square are drawn in the colours they take over the card,
// since the kit draws opaque.
class VordaneIcon : public BView {
public:
    static constexpr float kSide = 128;

    VordaneIcon();

    void Draw(BRect updateRect) override;
};
