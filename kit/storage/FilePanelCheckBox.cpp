/*
 * Draws and runs a box with a label that a click anywhere in the view, or Space, switches. Both go
 * through Toggle, which stores the new value and then invokes the control.
 */
#include "kit/storage/FilePanelCheckBox.h"

#include "kit/interface/Font.h"

#include <cmath>

namespace {

const float kBoxSide = 13;
const float kLabelGap = 6;

const rgb_color kBoxFace = {255, 255, 255, 255};
const rgb_color kBoxEdge = {120, 120, 120, 255};
const rgb_color kTick = {40, 40, 40, 255};
const rgb_color kFocusColor = {70, 120, 210, 255};
const rgb_color kLabelColor = {0, 0, 0, 255};
const rgb_color kDisabledLabelColor = {150, 150, 150, 255};

} // namespace

FilePanelCheckBox::FilePanelCheckBox(BRect frame, const char* name, const char* label,
                                     BMessage* message, uint32 resizingMode)
    : BControl(frame, name, label, message, resizingMode, B_WILL_DRAW | B_NAVIGABLE)
{
}

float FilePanelCheckBox::PreferredWidth(const char* label)
{
    // Draw starts the label 19 from the left edge (13 of box, 6 of gap); the last 2 are spare room
    // at the right.
    return std::ceil(kBoxSide + kLabelGap + be_plain_font->StringWidth(label) + 2);
}

void FilePanelCheckBox::Draw(BRect)
{
    const BRect bounds = Bounds();
    const rgb_color savedHigh = HighColor();
    // In a view 26 pixels high, Height() is 25, so this gives floor(6.5) = 6 and the box covers
    // rows 6 to 18.
    const float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSide) / 2);
    const BRect box(bounds.left + 1, top, bounds.left + kBoxSide, top + kBoxSide - 1);
    SetHighColor(kBoxFace);
    FillRect(box);
    SetHighColor(IsFocus() && IsEnabled() ? kFocusColor : kBoxEdge);
    StrokeRect(box);
    if (Value() == B_CONTROL_ON) {
        SetHighColor(kTick);
        SetPenSize(2);
        StrokeLine(BPoint(box.left + 3, box.top + 6), BPoint(box.left + 5, box.bottom - 3));
        StrokeLine(BPoint(box.left + 5, box.bottom - 3), BPoint(box.right - 3, box.top + 3));
        SetPenSize(1);
    }

    font_height fontHeight;
    GetFontHeight(&fontHeight);
    // Centres the line of text by ascent plus descent, then goes down by the ascent to the
    // baseline; the 0.5 with floor rounds to a whole pixel.
    const float baseline =
        std::floor(bounds.top + (bounds.Height() + 1 - fontHeight.ascent - fontHeight.descent) / 2 +
                   fontHeight.ascent + 0.5f);
    SetHighColor(IsEnabled() ? kLabelColor : kDisabledLabelColor);
    DrawString(Label(), BPoint(box.right + kLabelGap, baseline));
    SetHighColor(savedHigh);
}

void FilePanelCheckBox::Toggle()
{
    if (!IsEnabled())
        return;
    // The value must change before Invoke, since the receiver reads the new state.
    SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
}

void FilePanelCheckBox::MouseDown(BPoint)
{
    Toggle();
}

void FilePanelCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && bytes[0] == B_SPACE) {
        Toggle();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}
