#pragma once

#include "kit/interface/Font.h"

#include <pango/pangocairo.h>

#include <string>

// The kit's bridge to pango, shared by BFont, Painter and TextLayout. Every function must be
// called with a TextLock held.
//
// A pango font map is not safe to use from several threads at once; the text lock makes every
// use one at a time, so the whole process shares one font map and its contexts, made on the
// first text call.
class TextEngine {
public:
    // The context for text in `font`. Contexts differ by the font options
    // that spacing and the antialiasing flags select: whole-pixel advances for B_CHAR_SPACING,
    // B_BITMAP_SPACING and B_FIXED_SPACING, fractional ones for B_STRING_SPACING.
    static PangoContext* Context(const BFont& font);

    // A new description of the font; free it with pango_font_description_free.
    static PangoFontDescription* NewDescription(const BFont& font);

    // A new layout of `length` bytes of UTF-8 text in the font, wrapped at `wrapWidth` pixels
    // (not at all if it is not positive) and aligned. Invalid bytes are shown as '?', one for
    // one, so byte offsets into the layout are offsets into the caller's text. The font's
    // underscore and strikeout faces become attributes, and its spacing is applied.
    static PangoLayout* NewLayout(const BFont& font, const char* text, size_t length,
                                  float wrapWidth = 0, PangoAlignment alignment = PANGO_ALIGN_LEFT);

    // For B_FIXED_SPACING: gives every character cluster of a laid-out layout the width of the
    // font's digit cell, centring its glyphs in the cell. Does nothing for other spacings.
    static void ApplySpacing(PangoLayout* layout, const BFont& font);

    // The text with every byte that is not part of valid UTF-8 (including zero bytes)
    // replaced by '?'.
    static std::string ValidText(const char* text, size_t length);

    // Pango units to pixels.
    static float ToPixels(int units) { return static_cast<float>(units) / PANGO_SCALE; }
};
