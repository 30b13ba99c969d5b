#pragma once

#include "View.h"

class DataParmView;
class MathView;

// The one view of the constants window: fixed labels and rules, the four read-outs (the
// domain's corners and the grid figures) and the eight fields for the constants' parts.
class DataView : public BView {
public:
    DataView(BRect frame, MathView* domainView);

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

    // Builds the eight fields from the constants of the window this view is attached to.
    void SetConstants();

    static constexpr int kFieldCount = 8;

    // areal, aimag, breal, bimag, creal, cimag, dreal, dimag.
    DataParmView* fields[kFieldCount];
};
