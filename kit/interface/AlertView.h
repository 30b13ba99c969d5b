#pragma once

#include "kit/interface/Alert.h"
#include "kit/interface/TextLayout.h"
#include "kit/interface/View.h"

// The body of an alert: its icon and its message, wrapped to the alert's width. It holds the
// keyboard focus, so the alert's shortcut keys arrive here.
class AlertView : public BView {
public:
    AlertView(BRect frame, const char* text, alert_type type, float textLeft, float wrapWidth);

    // Where the message ends, in view coordinates.
    float TextBottom() const;
    // The lowest row the icon paints.
    float IconBottom() const;

    void Draw(BRect updateRect) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    void DrawIcon(BPoint leftTop);

    TextLayout fLayout;
    alert_type fType;
    float fTextLeft;
};
