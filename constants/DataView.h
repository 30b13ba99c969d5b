#pragma once

#include "kit/interface/View.h"

class BStringView;
class DataParmView;
struct DomainShape;

// The one view of the constants window: fixed labels and rules, the four read-outs (the
// domain's corners and the grid figures) and the eight fields for the constants' parts.
class DataView : public BView {
public:
    // The corner read-outs start with the corners of `domain`.
    DataView(BRect frame, const DomainShape& domain);

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

    // Builds the eight fields from the constants of the window this view is attached to.
    void SetConstants();

    // The read-outs of the domain's corners.
    BStringView* TopCorner() const { return fTopCorner; }
    BStringView* BottomCorner() const { return fBottomCorner; }

    static constexpr int kFieldCount = 8;

    // areal, aimag, breal, bimag, creal, cimag, dreal, dimag.
    DataParmView* fields[kFieldCount];

private:
    BStringView* fTopCorner;
    BStringView* fBottomCorner;
};
