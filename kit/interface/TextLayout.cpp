/*
 * Turns text, a font, a wrap width and an alignment into a pango layout and answers questions
 * about it. The constructors and setters store their values and call Rebuild, which replaces the
 * layout, the cached lines and the total size together. Line metrics come from that cache, while
 * caret positions, hit tests and drawing use the layout itself under a TextLock. Offsets are
 * checked against the stored text, whose bytes match the layout's one for one.
 */
#include "kit/interface/TextLayout.h"

#include "kit/interface/Painter.h"
#include "kit/interface/Rect.h"
#include "kit/interface/TextEngine.h"
#include "kit/interface/TextLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TextLayout::TextLayout()
    : fWrapWidth(0), fAlignment(kAlignLeft), fLayout(nullptr), fWidth(0), fHeight(0)
{
    // Even empty text is laid out at once, because the line queries rely on at least one cached
    // line.
    Rebuild();
}

TextLayout::TextLayout(const char* text, const BFont& font, float wrapWidth)
    : fFont(font), fWrapWidth(0), fAlignment(kAlignLeft), fLayout(nullptr), fWidth(0), fHeight(0)
{
    if (text != nullptr)
        fText = text;
    if (std::isfinite(wrapWidth) && wrapWidth > 0)
        fWrapWidth = wrapWidth;
    Rebuild();
}

TextLayout::~TextLayout()
{
    TextLock lock;
    if (fLayout != nullptr)
        g_object_unref(fLayout);
}

void TextLayout::SetText(const char* text, int32 length)
{
    // The text ends at the first zero byte or after length bytes, whichever comes first, so the
    // default length takes a whole C string.
    if (text == nullptr || length <= 0)
        fText.clear();
    else
        fText.assign(text, strnlen(text, static_cast<size_t>(length)));
    Rebuild();
}

void TextLayout::SetFont(const BFont& font)
{
    fFont = font;
    Rebuild();
}

void TextLayout::SetWrapWidth(float width)
{
    // NaN, infinity and negative widths all become 0, which NewLayout takes as no wrapping.
    fWrapWidth = std::isfinite(width) && width > 0 ? width : 0;
    Rebuild();
}

void TextLayout::SetAlignment(Alignment alignment)
{
    fAlignment = alignment;
    Rebuild();
}

// Must run after every change to the text, font, wrap width or alignment. The old layout is
// dropped and the line cache refilled under one lock, so line numbers and offsets from before the
// call may no longer fit.
void TextLayout::Rebuild()
{
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (fAlignment == kAlignCenter)
        alignment = PANGO_ALIGN_CENTER;
    else if (fAlignment == kAlignRight)
        alignment = PANGO_ALIGN_RIGHT;

    TextLock lock;
    if (fLayout != nullptr)
        g_object_unref(fLayout);
    fLayout = TextEngine::NewLayout(fFont, fText.data(), fText.size(), fWrapWidth, alignment);

    fLines.clear();
    PangoLayoutIter* iter = pango_layout_get_iter(fLayout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        int top, bottom;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        Line info;
        info.start = line->start_index;
        info.end = line->start_index + line->length;
        info.top = TextEngine::ToPixels(top);
        info.height = TextEngine::ToPixels(bottom - top);
        // Pango's base line is the bottom edge of the row the glyphs stand on.
        info.baseline = TextEngine::ToPixels(pango_layout_iter_get_baseline(iter)) - 1;
        fLines.push_back(info);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // The logical rectangle counts advances and line heights rather than inked pixels, so spaces
    // and empty lines take up room too.
    PangoRectangle logical;
    pango_layout_get_extents(fLayout, nullptr, &logical);
    fWidth = TextEngine::ToPixels(logical.width);
    fHeight = TextEngine::ToPixels(logical.height);
}

// Brings any offset into the text and onto a character's first byte. In "aé" (bytes 61 C3 A9), 2
// becomes 1, 3 stays as the end, and -5 becomes 0.
int32 TextLayout::ValidOffset(int32 offset) const
{
    int32 length = TextLength();
    offset = std::clamp(offset, 0, length);
    // Step back over continuation bytes to the character's first byte.
    while (offset > 0 && offset < length &&
           (static_cast<unsigned char>(fText[static_cast<size_t>(offset)]) & 0xC0) == 0x80)
        offset--;
    return offset;
}

// Out-of-range line numbers give the nearest line: with three lines, 7 becomes 2 and -1 becomes 0.
// The cache must not be empty, or the upper bound would fall below the lower one.
int32 TextLayout::ClampLine(int32 line) const
{
    return std::clamp(line, 0, static_cast<int32>(fLines.size()) - 1);
}

int32 TextLayout::CountLines() const
{
    return static_cast<int32>(fLines.size());
}

int32 TextLayout::LineStart(int32 line) const
{
    return fLines[static_cast<size_t>(ClampLine(line))].start;
}

int32 TextLayout::LineEnd(int32 line) const
{
    return fLines[static_cast<size_t>(ClampLine(line))].end;
}

float TextLayout::LineTop(int32 line) const
{
    return fLines[static_cast<size_t>(ClampLine(line))].top;
}

float TextLayout::LineHeight(int32 line) const
{
    return fLines[static_cast<size_t>(ClampLine(line))].height;
}

float TextLayout::LineBaseline(int32 line) const
{
    return fLines[static_cast<size_t>(ClampLine(line))].baseline;
}

int32 TextLayout::LineAt(int32 offset) const
{
    offset = ValidOffset(offset);
    TextLock lock;
    int line = 0;
    int x = 0;
    pango_layout_index_to_line_x(fLayout, offset, FALSE, &line, &x);
    return ClampLine(line);
}

int32 TextLayout::LineAtY(float y) const
{
    if (!(y >= fLines.front().top))
        return 0;
    for (size_t i = 0; i < fLines.size(); i++) {
        if (y < fLines[i].top + fLines[i].height)
            return static_cast<int32>(i);
    }
    return static_cast<int32>(fLines.size()) - 1;
}

float TextLayout::Height() const
{
    return fHeight;
}

float TextLayout::Width() const
{
    return fWidth;
}

float TextLayout::CaretX(int32 offset, int32* line) const
{
    offset = ValidOffset(offset);
    TextLock lock;
    PangoRectangle strong;
    // Where text of both directions meets, pango has two caret places for one offset; the strong
    // one, for text in the paragraph's base direction, is used and the weak one is not requested.
    pango_layout_get_cursor_pos(fLayout, offset, &strong, nullptr);
    if (line != nullptr) {
        int lineIndex = 0;
        int x = 0;
        pango_layout_index_to_line_x(fLayout, offset, FALSE, &lineIndex, &x);
        *line = ClampLine(lineIndex);
    }
    return TextEngine::ToPixels(strong.x);
}

int32 TextLayout::OffsetAt(BPoint point) const
{
    // Pango clamps points beyond the text to the nearest line and side.
    double x = std::isfinite(point.x) ? std::clamp(static_cast<double>(point.x), -1e6, 1e6) : 0;
    double y = std::isfinite(point.y) ? std::clamp(static_cast<double>(point.y), -1e6, 1e6) : 0;
    TextLock lock;
    int index = 0;
    int trailing = 0;
    // The limit of 1e6 pixels keeps the product with PANGO_SCALE (1024) at 1.024e9, within the
    // range of int.
    pango_layout_xy_to_index(fLayout, static_cast<int>(x * PANGO_SCALE),
                             static_cast<int>(y * PANGO_SCALE), &index, &trailing);
    const char* text = pango_layout_get_text(fLayout);
    const char* position = text + index;
    // The index names the start of the character hit, and trailing says how many characters to
    // step over when the point is on its far half. A hit on the right half of the é in "aé" gives
    // index 1 and trailing 1, hence offset 3.
    for (int i = 0; i < trailing && *position != '\0'; i++)
        position = g_utf8_next_char(position);
    return ValidOffset(static_cast<int32>(position - text));
}

void TextLayout::Draw(Painter& painter, BPoint leftTop, rgb_color color, int32 selectionStart,
                      int32 selectionEnd, rgb_color selectionColor) const
{
    if (!std::isfinite(leftTop.x) || !std::isfinite(leftTop.y))
        return;
    selectionStart = ValidOffset(selectionStart);
    selectionEnd = ValidOffset(selectionEnd);
    TextLock lock;
    if (selectionStart < selectionEnd) {
        for (size_t i = 0; i < fLines.size(); i++) {
            const Line& info = fLines[i];
            // Clips the selection to this line's bytes. With lines [0, 5) and [6, 11), a selection
            // of 3 to 8 gives 3 to 5 and 6 to 8, leaving out the newline at 5. Unclipped offsets
            // would make pango stretch the range to the layout's edge.
            int32 start = std::max(selectionStart, info.start);
            int32 end = std::min(selectionEnd, info.end);
            if (start >= end)
                continue;
            PangoLayoutLine* line = pango_layout_get_line_readonly(fLayout, static_cast<int>(i));
            int* ranges = nullptr;
            int count = 0;
            // One stretch of bytes can cover several separate x ranges when text directions mix.
            // The array holds left and right pairs and is ours to free.
            pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
            for (int k = 0; k < count; k++) {
                // A range from 10 to 30 gets the edges 10 and 29, so ranges that touch do not
                // share a pixel column.
                float left = leftTop.x + TextEngine::ToPixels(ranges[2 * k]);
                float right = leftTop.x + TextEngine::ToPixels(ranges[2 * k + 1]);
                painter.FillRect(BRect(left, leftTop.y + info.top, right - 1,
                                       leftTop.y + info.top + info.height - 1),
                                 selectionColor);
            }
            g_free(ranges);
        }
    }
    // The text goes on last, or the highlight would cover it.
    painter.DrawLayout(fLayout, leftTop, fWidth, fHeight, color);
}
