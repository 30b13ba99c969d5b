/*
 * Paints an alert's icon and wrapped message, and turns key presses into a choice of button. The
 * text is wrapped once, at construction, and both Draw and TextBottom read that layout, so the
 * reported height matches the lines painted. KeyDown needs the window to be a BAlert: it passes
 * the chosen index to Choose, and keys it has no use for go on to BView.
 */
#include "kit/interface/AlertView.h"

#include "kit/app/Message.h"
#include "kit/interface/Window.h"

#include <cmath>

namespace {

const float kMargin = 12;
const float kIconSize = 32;

} // namespace

AlertView::AlertView(BRect frame, const char* text, alert_type type, float textLeft,
                     float wrapWidth)
    : BView(frame, "alert", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
      fLayout(text, *be_plain_font, wrapWidth), fType(type), fTextLeft(textLeft)
{
    SetViewColor(make_color(240, 240, 240));
}

float AlertView::TextBottom() const
{
    return kMargin + std::ceil(fLayout.Height());
}

float AlertView::IconBottom() const
{
    // The last row is inclusive: an icon 32 pixels high starting at 12 ends at row 43.
    return fType == B_EMPTY_ALERT ? 0 : kMargin + kIconSize - 1;
}

void AlertView::Draw(BRect)
{
    rgb_color savedHigh = HighColor();
    if (fType != B_EMPTY_ALERT)
        DrawIcon(BPoint(kMargin, kMargin));
    SetHighColor(make_color(0, 0, 0));
    const char* text = fLayout.Text();
    for (int32 line = 0; line < fLayout.CountLines(); line++) {
        int32 start = fLayout.LineStart(line);
        int32 end = fLayout.LineEnd(line);
        // An empty line draws nothing, but later baselines come from the layout, so its gap
        // remains.
        if (end <= start)
            continue;
        DrawString(text + start, end - start,
                   BPoint(fTextLeft + fLayout.CaretX(start), kMargin + fLayout.LineBaseline(line)));
    }
    SetHighColor(savedHigh);
}

void AlertView::DrawIcon(BPoint leftTop)
{
    BRect box(leftTop.x, leftTop.y, leftTop.x + kIconSize - 1, leftTop.y + kIconSize - 1);
    const char* glyph = "i";
    switch (fType) {
    case B_WARNING_ALERT: {
        BPoint triangle[3] = {BPoint((box.left + box.right) / 2, box.top),
                              BPoint(box.right, box.bottom), BPoint(box.left, box.bottom)};
        SetHighColor(make_color(240, 190, 20));
        FillPolygon(triangle, 3);
        glyph = "!";
        break;
    }
    case B_STOP_ALERT:
        SetHighColor(make_color(200, 40, 40));
        FillEllipse(box);
        glyph = "!";
        break;
    case B_IDEA_ALERT:
        SetHighColor(make_color(240, 200, 40));
        FillEllipse(box);
        glyph = "?";
        break;
    default:
        SetHighColor(make_color(50, 110, 200));
        FillEllipse(box);
        break;
    }
    // Draw paints the message after the icon with the view's own font, so that font is saved here
    // and put back at the end.
    BFont font(be_bold_font);
    font.SetSize(20);
    BFont saved;
    GetFont(&saved);
    SetFont(&font);
    font_height height;
    font.GetHeight(&height);
    // Edges are inclusive, hence the added 1: for edges 12 and 43 and a glyph 8 wide, x is (56 -
    // 8) / 2 = 24.
    float x = std::floor((box.left + box.right + 1 - font.StringWidth(glyph)) / 2);
    // The triangle is narrow at the top, so its mark sits 4 pixels lower.
    float baseline = std::floor((box.top + box.bottom + 1 + height.ascent - height.descent) / 2) +
                     (fType == B_WARNING_ALERT ? 4 : 0);
    SetHighColor(fType == B_WARNING_ALERT || fType == B_IDEA_ALERT ? make_color(0, 0, 0)
                                                                   : make_color(255, 255, 255));
    DrawString(glyph, BPoint(x, baseline));
    SetFont(&saved);
}

void AlertView::KeyDown(const char* bytes, int32 numBytes)
{
    BAlert* alert = dynamic_cast<BAlert*>(Window());
    if (alert == nullptr || numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // The alert's own shortcuts come first, so Escape may name a Cancel button.
    for (int32 index = 0; alert->ButtonAt(index) != nullptr; index++) {
        // A shortcut of 0 matches no key.
        if (alert->Shortcut(index) != 0 && alert->Shortcut(index) == bytes[0]) {
            alert->Choose(index);
            return;
        }
    }
    if (bytes[0] == B_ENTER) {
        // With three buttons ButtonAt(3) is null, so the count stops at 2, the rightmost.
        int32 last = 0;
        while (alert->ButtonAt(last + 1) != nullptr)
            last++;
        alert->Choose(last);
        return;
    }
    BView::KeyDown(bytes, numBytes);
}
