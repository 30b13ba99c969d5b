#pragma once

#include "kit/interface/Control.h"

// A check box of a file panel: a box that a click or Space ticks and clears, with its label
// beside it. Each change invokes the control, with the new value (B_CONTROL_ON when ticked)
// under "be:value".
class FilePanelCheckBox : public BControl {
public:
    FilePanelCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                      uint32 resizingMode);

    // The width that shows the box and the whole label.
    static float PreferredWidth(const char* label);

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    void Toggle();
};
