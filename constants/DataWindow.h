#pragma once

#include "TransformEvaluator.h"
#include "Window.h"

class BStringView;
class DataView;
class MathView;

// The constants window, "Data". It shows and edits the constants a, b, c, d (held by the
// evaluator base, whose TransformZ reads them), the domain's corner read-outs and the grid
// figures of the active window. It lives until the application ends: closing it only hides
// it, because the domain view, the image views and the mapping drivers keep links to it.
//
// Other windows call DrawGridSize and DrawPixels from their own threads with this window
// locked (LockLooper); this window's thread never locks another window.
class DataWindow : public BWindow, public TransformEvaluator {
public:
    DataWindow(BRect frame, MathView* domainView);

    bool QuitRequested() override;

    // The evaluator as the constants window offers it: the base's, which maps nothing for a
    // code without a map, and such a code logged as " bad code ".
    int TransformZ(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack, Complex* branch,
                   Complex* innerBranch, long code) const;

    void DrawConstants();
    void DrawGridSize(float units);
    void DrawPixels(float pixels);

    DataView* view;
    BStringView* gridView;
    BStringView* pixelsView;
};
