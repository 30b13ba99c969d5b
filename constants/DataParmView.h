#pragma once

#include "TextView.h"

// A one-line field for one part of a constant. It takes only digits, '-', '.' and Backspace;
// Enter in any field reads all eight fields of the constants window at once.
class DataParmView : public BTextView {
public:
    DataParmView(BRect frame, const char* name, BRect textRect, char* text);

    void AttachedToWindow() override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    void EnterConstants();
};
