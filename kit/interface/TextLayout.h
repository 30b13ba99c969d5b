#pragma once

#include "kit/interface/Font.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"

#include <cstdint>
#include <string>
#include <vector>

class Painter;
typedef struct _PangoLayout PangoLayout;

// A block of UTF-8 text laid out in one font: broken into lines at newlines and, if a wrap
// width is set, at word boundaries (or inside a word too long for a line), and aligned. It is
// what BTextView and BStringView measure and draw with.
//
// Positions are in pixels relative to the block's top-left corner, which is the top-left
// corner of the pixel given to Draw. Offsets are byte offsets into the text, as everywhere in
// the toolkit; an offset inside a UTF-8 sequence is moved back to the start of its character,
// and offsets beyond the text are taken as its end. Bytes that are not valid UTF-8 are shown
// as '?' and keep their offsets.
//
// Every call takes the process-wide text lock, so layouts may live in any thread; one layout
// is not meant to be used by two threads at once (its owner's lock sees to that).
class TextLayout {
public:
    enum Alignment { kAlignLeft, kAlignCenter, kAlignRight };

    TextLayout();
    TextLayout(const char* text, const BFont& font, float wrapWidth = 0);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    void SetText(const char* text, int32 length = INT32_MAX);
    const char* Text() const { return fText.c_str(); }
    int32 TextLength() const { return static_cast<int32>(fText.size()); }

    void SetFont(const BFont& font);
    const BFont& Font() const { return fFont; }

    // Lines are wrapped to this width in pixels; 0 (or anything not positive) turns wrapping
    // off, so only newlines break lines.
    void SetWrapWidth(float width);
    float WrapWidth() const { return fWrapWidth; }

    // Aligns each line within the wrap width, or within the widest line when not wrapping.
    void SetAlignment(Alignment alignment);
    Alignment GetAlignment() const { return fAlignment; }

    // There is always at least one line, empty for empty text.
    int32 CountLines() const;
    // The line's bytes are [LineStart, LineEnd); the newline that ends a line is not part of
    // it, while the spaces at a wrap stay at the end of the line before.
    int32 LineStart(int32 line) const;
    int32 LineEnd(int32 line) const;
    // The line holding `offset`, and the line at height y (the nearest, above or below).
    int32 LineAt(int32 offset) const;
    int32 LineAtY(float y) const;
    // A line's top edge, its height (from its top to the next line's top), and where its base
    // line lies. Baseline gives the row the glyphs stand on, the same row DrawString takes, so
    // DrawString(line's text, BPoint(left + x, top + LineBaseline(i))) draws the line's glyphs
    // where Draw(painter, BPoint(left, top)) does.
    float LineTop(int32 line) const;
    float LineHeight(int32 line) const;
    float LineBaseline(int32 line) const;

    // The height of all lines together, and the width of the widest.
    float Height() const;
    float Width() const;

    // Where the caret stands before the character at `offset`: its x, and the line it is on.
    float CaretX(int32 offset, int32* line = nullptr) const;
    // The offset of the caret position nearest to `point`: a click on the right half of a
    // character gives the offset after it. Points above the first line or below the last go
    // to that line.
    int32 OffsetAt(BPoint point) const;

    // Draws the text with its top-left corner at `leftTop` (view coordinates), over a
    // highlight of the bytes [selectionStart, selectionEnd) in `selectionColor`. An empty or
    // reversed range highlights nothing.
    void Draw(Painter& painter, BPoint leftTop, rgb_color color, int32 selectionStart = 0,
              int32 selectionEnd = 0, rgb_color selectionColor = make_color(180, 200, 240)) const;

private:
    struct Line {
        int32 start;
        int32 end;
        float top;
        float height;
        float baseline;
    };

    void Rebuild();
    int32 ValidOffset(int32 offset) const;
    int32 ClampLine(int32 line) const;

    std::string fText;
    BFont fFont;
    float fWrapWidth;
    Alignment fAlignment;
    PangoLayout* fLayout;
    // What the queries about lines need, taken from pango once per change.
    std::vector<Line> fLines;
    float fWidth;
    float fHeight;
};
