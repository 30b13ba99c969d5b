#pragma once

#include "kit/interface/Alignment.h"
#include "kit/interface/View.h"

#include <string>

// A line of text that the user cannot edit: a label or a read-out. The text is drawn in the
// view's font and high colour over its view colour, centred vertically in the bounds and
// aligned horizontally as set; SetText redraws it.
class BStringView : public BView {
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    ~BStringView() override;

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }

    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }

    // The smallest size that shows the whole text in the current font.
    void GetPreferredSize(float* width, float* height);
    void ResizeToPreferred();

    void Draw(BRect updateRect) override;

private:
    std::string fText;
    alignment fAlignment;
};
