#pragma once

#include "kit/interface/View.h"

// The background of a file panel's window, which frames the list of entries.
class FilePanelBackground : public BView {
public:
    static const rgb_color kColor;

    explicit FilePanelBackground(BRect frame);

    // The list's frame, in this view's coordinates; the frame is drawn just outside it.
    void SetListFrame(BRect frame);

    void Draw(BRect updateRect) override;
    void FrameResized(float newWidth, float newHeight) override;

private:
    BRect fListFrame;
};
