#pragma once

#include "kit/interface/TextView.h"

// A one-line field for one part of a constant. It takes only digits, '-', '.' and Backspace;
// Enter in any field reads all eight fields of the constants window at once. Its line never
// wraps, and the text is set in the condensed face, so that every value the field can show
// ("-100.0000" the widest) fits its 50 pixels whole.
class DataParmView : public BTextView {
public:
    DataParmView(BRect frame, const char* name, BRect textRect, char* text);

    // Moves the text up or down so that it stands on the base line `y` (in the field's own
    // coordinates), the line its labels are drawn on. Call it once the field is attached.
    void SetBaseline(float y);

    void AttachedToWindow() override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    void EnterConstants();
};
