#include "constants/DataView.h"

#include "common/ConstantsLink.h"
#include "constants/DataParmView.h"
#include "constants/DataWindow.h"
#include "core/DomainShape.h"

#include "kit/interface/Font.h"
#include "kit/interface/StringView.h"

#include <cstdio>

namespace {

// Where the rows of constants stand: the real part's field after the row's letter, the "+",
// the imaginary part's field and the "i", each a gap from the one before, so that no field's
// text, at its longest ("-100.0000"), touches a label.
constexpr float kFieldWidth = 50;
constexpr float kRealLeft = 13;
constexpr float kPlusLeft = kRealLeft + kFieldWidth + 5;
constexpr float kImagLeft = kPlusLeft + 13;
constexpr float kILeft = kImagLeft + kFieldWidth + 4;

// A text drawn with its pen on the base line, or (without text) a rule from pen to end. The
// labels before the grid read-outs are set condensed, so that they end before the read-outs
// begin ("|z| <=" at 145, "in pixels:" at 50).
struct Label {
    const char* text;
    BPoint pen;
    BPoint end = BPoint();
    bool condensed = false;
};

const Label kLabels[] = {
    {"Mapping Rectangle:", BPoint(2, 15)},
    {"Top Left", BPoint(2, 30)},
    {"Bottom Right", BPoint(2, 58)},
    {nullptr, BPoint(0, 80), BPoint(244, 80)},
    {"Complex Constants:", BPoint(2, 95)},
    {"a", BPoint(2, 112)},
    {"+", BPoint(kPlusLeft, 112)},
    {"i", BPoint(kILeft, 112)},
    {"b", BPoint(2, 132)},
    {"+", BPoint(kPlusLeft, 132)},
    {"i", BPoint(kILeft, 132)},
    {"c", BPoint(2, 152)},
    {"+", BPoint(kPlusLeft, 152)},
    {"i", BPoint(kILeft, 152)},
    {"d", BPoint(2, 172)},
    {"+", BPoint(kPlusLeft, 172)},
    {"i", BPoint(kILeft, 172)},
    {"(press enter to enter changes)", BPoint(2, 192)},
    {nullptr, BPoint(0, 200), BPoint(244, 200)},
    {"Smallest grid circle:  |z| <= ", BPoint(2, 222), BPoint(), true},
    {"in pixels: ", BPoint(2, 240), BPoint(), true},
};

// The right edge of the grid read-outs: the view's own, under the rules' right end.
constexpr float kReadoutRight = 244;

// The base line of the first row of constants ("a", "+", "i" above) and the step between rows.
constexpr float kFirstRowBaseline = 112;
constexpr float kRowStep = 20;

const char* const kFieldNames[DataView::kFieldCount] = {
    "areal", "aimag", "breal", "bimag", "creal", "cimag", "dreal", "dimag",
};

BStringView* MakeReadout(BRect frame, const char* name, const char* text)
{
    BStringView* readout =
        new BStringView(frame, name, text, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    readout->SetFontSize(11);
    return readout;
}

} // namespace

DataView::DataView(BRect frame, const DomainShape& domain)
    : BView(frame, "DataView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fields{}
{
    fTopCorner = MakeReadout(BRect(40, 33, 160, 45), "topCorner",
                             ConstantsLink::TopLeftText(domain).c_str());
    AddChild(fTopCorner);
    fBottomCorner = MakeReadout(BRect(40, 64, 160, 76), "botCorner",
                                ConstantsLink::BottomRightText(domain).c_str());
    AddChild(fBottomCorner);
    char text[128];
    snprintf(text, sizeof text, "%8.4f", 1.6);
    // The grid read-outs reach to the view's right edge: at deep zoom their numbers grow long.
    AddChild(MakeReadout(BRect(145, 212, kReadoutRight, 226), "grid", text));
    snprintf(text, sizeof text, "%8.0f", 40.0);
    AddChild(MakeReadout(BRect(50, 230, kReadoutRight, 244), "pixels", text));
}

void DataView::SetConstants()
{
    DataWindow* window = dynamic_cast<DataWindow*>(Window());
    if (!window)
        return;
    const double values[kFieldCount] = {
        window->constants.a.real, window->constants.a.imag, window->constants.b.real,
        window->constants.b.imag, window->constants.c.real, window->constants.c.imag,
        window->constants.d.real, window->constants.d.imag,
    };
    BRect frame(kRealLeft, 100, kRealLeft + kFieldWidth, 115);
    for (int i = 0; i < kFieldCount; ++i) {
        char text[64];
        snprintf(text, sizeof text, "%8.4f", values[i]);
        BRect textRect = frame.OffsetByCopy(-frame.left, -frame.top + 1);
        fields[i] = new DataParmView(frame, kFieldNames[i], textRect, text);
        AddChild(fields[i]);
        // The field's text stands on the line of its row's letter, "+" and "i".
        fields[i]->SetBaseline(kFirstRowBaseline + kRowStep * static_cast<float>(i / 2) -
                               frame.top);
        // Real part to imaginary part goes right; imaginary part to the next real part goes
        // back and down a row.
        if (i % 2 == 0)
            frame.OffsetBy(kImagLeft - kRealLeft, 0);
        else
            frame.OffsetBy(kRealLeft - kImagLeft, 20);
    }
}

void DataView::AttachedToWindow()
{
    BView::AttachedToWindow();
    SetFont(be_plain_font, B_FONT_ALL);
    SetFontSize(11);
    BFont font;
    GetFont(&font);
    font.SetSpacing(B_STRING_SPACING);
    SetFont(&font, B_FONT_SPACING | B_FONT_FACE);
}

void DataView::Draw(BRect)
{
    FillRect(Bounds(), B_SOLID_LOW);
    BFont plain;
    GetFont(&plain);
    BFont condensed(plain);
    condensed.SetFace(B_CONDENSED_FACE);
    for (const Label& label : kLabels) {
        MovePenTo(label.pen);
        if (label.text) {
            SetFont(label.condensed ? &condensed : &plain, B_FONT_FACE);
            DrawString(label.text);
        } else {
            StrokeLine(label.end, B_SOLID_HIGH);
        }
    }
    SetFont(&plain, B_FONT_FACE);
}
