#pragma once

#include "kit/support/SupportDefs.h"

#include <cstdint>

// Which attributes BView::SetFont and BFont::SetAttributesFrom copy from a font.
enum {
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_SHEAR = 0x00000004,
    B_FONT_ROTATION = 0x00000008,
    B_FONT_SPACING = 0x00000010,
    B_FONT_ENCODING = 0x00000020,
    B_FONT_FACE = 0x00000040,
    B_FONT_FLAGS = 0x00000080,
    B_FONT_ALL = 0x000000FF
};

// Face bits. B_REGULAR_FACE stands alone; the others combine.
enum {
    B_ITALIC_FACE = 0x0001,
    B_UNDERSCORE_FACE = 0x0002,
    B_NEGATIVE_FACE = 0x0004,
    B_OUTLINED_FACE = 0x0008,
    B_STRIKEOUT_FACE = 0x0010,
    B_BOLD_FACE = 0x0020,
    B_REGULAR_FACE = 0x0040,
    B_CONDENSED_FACE = 0x0080,
    B_LIGHT_FACE = 0x0100,
    B_HEAVY_FACE = 0x0200
};

// How glyphs are placed along a line. B_CHAR_SPACING and B_BITMAP_SPACING put every glyph on a
// whole pixel, so the text looks the same at any position; B_STRING_SPACING places glyphs at
// their exact fractional advances, as printed output does; B_FIXED_SPACING gives every
// character the same whole-pixel width.
enum { B_CHAR_SPACING = 0, B_STRING_SPACING = 1, B_BITMAP_SPACING = 2, B_FIXED_SPACING = 3 };

enum { B_UNICODE_UTF8 = 0 };

// Font flags.
enum { B_DISABLE_ANTIALIASING = 0x00000001, B_FORCE_ANTIALIASING = 0x00000002 };

enum { B_FONT_FAMILY_LENGTH = 63, B_FONT_STYLE_LENGTH = 63 };
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

struct font_height {
    float ascent;
    float descent;
    float leading;
};

// A font: a family, a size in pixels (one unit is one pixel, as everywhere in the kit), a face,
// a spacing mode, shear and rotation. A BFont is a plain value; copying it is cheap and it holds
// no text-engine resources, so fonts may be made, copied and measured from any thread.
//
// The families are looked up through fontconfig. The kit's three system fonts are DejaVu Sans
// (be_plain_font, be_bold_font with B_BOLD_FACE) and DejaVu Sans Mono (be_fixed_font), all at
// size 12; B_CONDENSED_FACE selects the family's condensed style (DejaVu Sans Condensed),
// falling back to the regular width where a family has none.
class BFont {
public:
    // A copy of be_plain_font.
    BFont();
    BFont(const BFont& font) = default;
    BFont(const BFont* font);
    BFont& operator=(const BFont& font) = default;

    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

    // Copies the attributes named by mask (B_FONT_SIZE, B_FONT_FACE, ...) from source.
    void SetAttributesFrom(const BFont& source, uint32 mask);

    // Sizes are clamped to [1, 1000]; a non-finite size is ignored.
    void SetSize(float size);
    float Size() const { return fSize; }

    // B_REGULAR_FACE, or any combination of the other face bits. A face of 0 means regular.
    void SetFace(uint16 face);
    uint16 Face() const { return fFace; }

    void SetSpacing(uint8 spacing);
    uint8 Spacing() const { return fSpacing; }

    // Degrees. Shear is the angle of upright strokes against the base line, 90 being upright,
    // clamped to [45, 135]; rotation turns the text counter-clockwise about the pen point.
    void SetShear(float shear);
    float Shear() const { return fShear; }
    void SetRotation(float rotation);
    float Rotation() const { return fRotation; }

    void SetFlags(uint32 flags) { fFlags = flags; }
    uint32 Flags() const { return fFlags; }

    void SetEncoding(uint8 encoding) { fEncoding = encoding; }
    uint8 Encoding() const { return fEncoding; }

    // A family name as fontconfig knows it ("DejaVu Sans"), and a face. Returns B_BAD_VALUE
    // for a name that is empty or too long, leaving the font as it was.
    status_t SetFamilyAndFace(const char* family, uint16 face);
    // A style is a name such as "Bold", "Oblique", "Condensed Bold" or "Book"; it is read into
    // face bits.
    status_t SetFamilyAndStyle(const char* family, const char* style);
    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    const char* FamilyName() const { return fFamily; }

    // The advance of the first `length` bytes of UTF-8 text (or up to its terminating zero).
    float StringWidth(const char* string, int32 length = INT32_MAX) const;
    void GetHeight(font_height* height) const;

    // For the kit's own start-up data only: a font of the given family, size and face.
    constexpr BFont(const char* family, float size, uint16 face)
        : fFamily{}, fSize(size), fShear(90), fRotation(0), fFlags(0), fFace(face),
          fSpacing(B_CHAR_SPACING), fEncoding(B_UNICODE_UTF8)
    {
        for (int i = 0; family[i] != '\0' && i < B_FONT_FAMILY_LENGTH; i++)
            fFamily[i] = family[i];
    }

private:
    font_family fFamily;
    float fSize;
    float fShear;
    float fRotation;
    uint32 fFlags;
    uint16 fFace;
    uint8 fSpacing;
    uint8 fEncoding;
};

// The system fonts. They are constant data, valid from the start of the program (before any
// BApplication exists and during static initialisation), and never change.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
