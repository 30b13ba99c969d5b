/*
 * Shows a single string in a view, placed by its alignment. The setters redraw only on a real
 * change, and Draw works out the position afresh from the bounds and font metrics, so no stored
 * layout can go stale.
 */
#include "kit/interface/StringView.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : ""),
      fAlignment(B_ALIGN_LEFT)
{
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
    // Copied before fText changes, so the argument may point into fText itself; null becomes
    // empty.
    std::string newText = text != nullptr ? text : "";
    if (newText == fText)
        return;
    fText = std::move(newText);
    Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    Invalidate();
}

void BStringView::GetPreferredSize(float* width, float* height)
{
    font_height fontHeight;
    GetFontHeight(&fontHeight);
    if (width != nullptr)
        *width = std::ceil(StringWidth(fText.c_str()));
    if (height != nullptr)
        *height = std::ceil(fontHeight.ascent + fontHeight.descent);
}

void BStringView::ResizeToPreferred()
{
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BStringView::Draw(BRect)
{
    if (fText.empty())
        return;
    BRect bounds = Bounds();
    font_height fontHeight;
    GetFontHeight(&fontHeight);
    // Rows of pixels the view covers; the text's ascent and descent are centred in them, and
    // the base line falls on a whole pixel so the glyphs stay sharp.
    float rows = bounds.Height() + 1;
    // With 20 rows from top 0, ascent 10 and descent 3, this is floor(3.5 + 10 + 0.5) = 14.
    float baseline = std::floor(bounds.top + (rows - fontHeight.ascent - fontHeight.descent) / 2 +
                                fontHeight.ascent + 0.5f);
    float x = bounds.left;
    if (fAlignment != B_ALIGN_LEFT) {
        float width = StringWidth(fText.c_str());
        // For 100 pixels and a text of 40, room is 60: x moves by 60 at the right, 30 when
        // centred. A wider text makes room negative and starts left of the view.
        float room = bounds.Width() + 1 - width;
        x += std::floor(fAlignment == B_ALIGN_RIGHT ? room : room / 2);
    }
    DrawString(fText.c_str(), BPoint(x, baseline));
}
