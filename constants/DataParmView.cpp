/*
 * Turns typed text into the eight parts of the window's constants. Keys are filtered to number
 * characters and Backspace, and Enter, instead of adding a line, reads all the fields of the
 * parent view, checks each value and stores the result in the window's evaluator. The window then
 * rewrites the fields from the stored values and tells its watcher. A field works this way only
 * inside a DataView in a DataWindow; elsewhere Enter changes nothing.
 */
#include "constants/DataParmView.h"

#include "constants/DataView.h"
#include "constants/DataWindow.h"

#include "kit/interface/Font.h"
#include "kit/interface/InterfaceDefs.h"

#include <cmath>
#include <cstdio>

namespace {

// The largest magnitude a part of a constant may take.
constexpr double kLimit = 100;

} // namespace

DataParmView::DataParmView(BRect frame, const char* name, BRect textRect, char* text)
    : BTextView(frame, name, textRect, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                B_WILL_DRAW | B_PULSE_NEEDED | B_NAVIGABLE)
{
    SetMaxBytes(12);
    SetWordWrap(false);
    SetText(text);
}

void DataParmView::AttachedToWindow()
{
    BTextView::AttachedToWindow();
    SetFont(be_plain_font, B_FONT_ALL);
    BFont font;
    GetFont(&font);
    font.SetSize(11);
    font.SetSpacing(B_STRING_SPACING);
    font.SetFace(B_CONDENSED_FACE);
    SetFontAndColor(&font, B_FONT_ALL, nullptr);
}

void DataParmView::SetBaseline(float y)
{
    // The shift is the wanted base line less the present one, so a present line at 11 and y at 12
    // move the text down by 1. The present line depends on the font, which AttachedToWindow sets.
    BRect rect = TextRect();
    rect.OffsetBy(0, y - LineBaseline(0));
    SetTextRect(rect);
}

void DataParmView::MouseDown(BPoint where)
{
    MakeFocus(true);
    BTextView::MouseDown(where);
}

void DataParmView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1)
        return;
    char key = bytes[0];
    if (key == 0x0A || key == 0x0D) {
        EnterConstants();
        return;
    }
    if (key == '-' || key == B_BACKSPACE || key == '.' || (key >= '0' && key <= '9'))
        BTextView::KeyDown(bytes, numBytes);
}

void DataParmView::EnterConstants()
{
    DataView* parent = dynamic_cast<DataView*>(Parent());
    DataWindow* window = dynamic_cast<DataWindow*>(Window());
    if (!parent || !window)
        return;
    // Starting from the stored constants lets a refused field keep its old part. With b at 3 and
    // "200" in its real field, parts[2] stays 3, and once another field is accepted DrawConstants
    // writes 3.0000 back.
    double parts[DataView::kFieldCount] = {
        window->constants.a.real, window->constants.a.imag, window->constants.b.real,
        window->constants.b.imag, window->constants.c.real, window->constants.c.imag,
        window->constants.d.real, window->constants.d.imag,
    };
    bool accepted = false;
    for (int i = 0; i < DataView::kFieldCount; ++i) {
        DataParmView* field = parent->fields[i];
        double value;
        if (field && sscanf(field->Text(), "%lf", &value) == 1 && std::fabs(value) <= kLimit) {
            parts[i] = value;
            accepted = true;
        }
    }
    if (!accepted)
        return;
    ComplexSet(&window->constants.a, parts[0], parts[1]);
    ComplexSet(&window->constants.b, parts[2], parts[3]);
    ComplexSet(&window->constants.c, parts[4], parts[5]);
    ComplexSet(&window->constants.d, parts[6], parts[7]);
    window->DrawConstants();
    window->ConstantsEntered();
}
