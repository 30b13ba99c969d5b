/*
 * Keeps a font's attributes as plain values and turns them into text measurements through Pango.
 * The setters that take a size, angle, spacing or family check it first, and a rejected value
 * leaves the old one in place. Style names are read into face bits on the way in and rebuilt from
 * those bits on the way out, so no style string is stored. Only StringWidth and GetHeight reach
 * the text engine; both hold a TextLock from before their first Pango object until they return.
 */
#include "kit/interface/Font.h"

#include "kit/interface/TextEngine.h"
#include "kit/interface/TextLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr float kMinSize = 1;
constexpr float kMaxSize = 1000;

// Constant-initialised, so they exist before any code of the program runs.
constinit const BFont sPlainFont("DejaVu Sans", 12, B_REGULAR_FACE);
constinit const BFont sBoldFont("DejaVu Sans", 12, B_BOLD_FACE);
constinit const BFont sFixedFont("DejaVu Sans Mono", 12, B_REGULAR_FACE);

// Style words as fontconfig names them, and the face bits they stand for.
struct StyleWord {
    const char* word;
    uint16 face;
};
// Matching is by exact case. A word without an entry, such as "Book", adds no bits, and a style
// made only of such words ends up as B_REGULAR_FACE through SetFace.
constexpr StyleWord kStyleWords[] = {
    {"Bold", B_BOLD_FACE},           {"Italic", B_ITALIC_FACE}, {"Oblique", B_ITALIC_FACE},
    {"Condensed", B_CONDENSED_FACE}, {"Light", B_LIGHT_FACE},   {"ExtraLight", B_LIGHT_FACE},
    {"Heavy", B_HEAVY_FACE},         {"Black", B_HEAVY_FACE},
};

} // namespace

// The address of a static object is a constant expression, so these pointers are also set before
// any constructor runs, and BFont() can read be_plain_font during static initialisation.
const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() : BFont(*be_plain_font) {}

BFont::BFont(const BFont* font) : BFont(font != nullptr ? *font : *be_plain_font) {}

// Sizes and angles are compared exactly. Their setters drop NaN, which would make a font unequal
// even to itself.
bool BFont::operator==(const BFont& other) const
{
    return std::strcmp(fFamily, other.fFamily) == 0 && fSize == other.fSize &&
           fShear == other.fShear && fRotation == other.fRotation && fFlags == other.fFlags &&
           fFace == other.fFace && fSpacing == other.fSpacing && fEncoding == other.fEncoding;
}

void BFont::SetAttributesFrom(const BFont& source, uint32 mask)
{
    if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
        std::memcpy(fFamily, source.fFamily, sizeof(fFamily));
        // The style is part of the face here, so family and style carry the style bits.
        constexpr uint16 kStyleBits = B_BOLD_FACE | B_ITALIC_FACE | B_CONDENSED_FACE |
                                      B_LIGHT_FACE | B_HEAVY_FACE | B_REGULAR_FACE;
        // Without B_FONT_FACE only the style bits are replaced, and effects such as underscore
        // stay with this font: underscore and bold (0x0022) taking from italic (0x0001) gives
        // 0x0003. With B_FONT_FACE the whole face is copied further down instead.
        if ((mask & B_FONT_FACE) == 0)
            fFace = static_cast<uint16>((fFace & ~kStyleBits) | (source.fFace & kStyleBits));
    }
    if ((mask & B_FONT_SIZE) != 0)
        fSize = source.fSize;
    if ((mask & B_FONT_SHEAR) != 0)
        fShear = source.fShear;
    if ((mask & B_FONT_ROTATION) != 0)
        fRotation = source.fRotation;
    if ((mask & B_FONT_SPACING) != 0)
        fSpacing = source.fSpacing;
    if ((mask & B_FONT_ENCODING) != 0)
        fEncoding = source.fEncoding;
    if ((mask & B_FONT_FACE) != 0)
        fFace = source.fFace;
    if ((mask & B_FONT_FLAGS) != 0)
        fFlags = source.fFlags;
}

void BFont::SetSize(float size)
{
    // std::clamp would hand a NaN straight through, hence the test before it.
    if (std::isfinite(size))
        fSize = std::clamp(size, kMinSize, kMaxSize);
}

void BFont::SetFace(uint16 face)
{
    // Regular is the absence of every other face, so it gives way to any face named with it.
    if ((face & ~B_REGULAR_FACE) != 0)
        face = static_cast<uint16>(face & ~B_REGULAR_FACE);
    else
        face = B_REGULAR_FACE;
    fFace = face;
}

void BFont::SetSpacing(uint8 spacing)
{
    // A value above B_FIXED_SPACING leaves the mode unchanged.
    if (spacing <= B_FIXED_SPACING)
        fSpacing = spacing;
}

void BFont::SetShear(float shear)
{
    if (std::isfinite(shear))
        fShear = std::clamp(shear, 45.0f, 135.0f);
}

void BFont::SetRotation(float rotation)
{
    if (std::isfinite(rotation))
        fRotation = std::fmod(rotation, 360.0f);
}

status_t BFont::SetFamilyAndFace(const char* family, uint16 face)
{
    // A null family keeps the current one and changes only the face. The length is checked before
    // anything is written, so a refused name leaves the face alone too.
    if (family != nullptr) {
        size_t length = std::strlen(family);
        if (length == 0 || length > B_FONT_FAMILY_LENGTH)
            return B_BAD_VALUE;
        // The array has one byte more than the longest accepted name, so clearing it first
        // guarantees the terminating zero.
        std::memset(fFamily, 0, sizeof(fFamily));
        std::memcpy(fFamily, family, length);
    }
    SetFace(face);
    return B_OK;
}

status_t BFont::SetFamilyAndStyle(const char* family, const char* style)
{
    uint16 face = 0;
    if (style != nullptr) {
        // Words are matched whole, so "ExtraLight" is not read as "Light" twice over.
        const char* p = style;
        while (*p != '\0') {
            while (*p == ' ')
                p++;
            const char* start = p;
            while (*p != '\0' && *p != ' ')
                p++;
            // Trailing spaces give a last word of length 0, which matches no entry. "Condensed
            // Bold" collects 0x0080 and then 0x0020, making 0x00A0.
            size_t length = static_cast<size_t>(p - start);
            for (const StyleWord& word : kStyleWords) {
                if (std::strlen(word.word) == length && std::strncmp(start, word.word, length) == 0)
                    face |= word.face;
            }
        }
    } else {
        // A null style keeps the present face, whereas an empty one leaves no bits and so selects
        // regular.
        face = fFace;
    }
    return SetFamilyAndFace(family, face);
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    if (family != nullptr)
        std::memcpy(*family, fFamily, sizeof(font_family));
    if (style == nullptr)
        return;
    std::string name;
    auto add = [&name](const char* word) {
        if (!name.empty())
            name += ' ';
        name += word;
    };
    if ((fFace & B_CONDENSED_FACE) != 0)
        add("Condensed");
    // Only one weight is named, the heaviest bit set winning, because the bits can be combined
    // freely.
    if ((fFace & B_HEAVY_FACE) != 0)
        add("Heavy");
    else if ((fFace & B_BOLD_FACE) != 0)
        add("Bold");
    else if ((fFace & B_LIGHT_FACE) != 0)
        add("Light");
    if ((fFace & B_ITALIC_FACE) != 0)
        add("Oblique");
    // No width, weight or slope bit is set; effects such as underscore have no style word and are
    // not reported.
    if (name.empty())
        name = "Book";
    std::memset(*style, 0, sizeof(font_style));
    std::memcpy(*style, name.data(), std::min(name.size(), size_t{B_FONT_STYLE_LENGTH}));
}

float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    // The text need not be zero-terminated if length bounds it, and the scan never goes past
    // length bytes.
    size_t bytes = strnlen(string, static_cast<size_t>(length));
    if (bytes == 0)
        return 0;
    TextLock lock;
    PangoLayout* layout = TextEngine::NewLayout(*this, string, bytes);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return TextEngine::ToPixels(logical.width);
}

void BFont::GetHeight(font_height* height) const
{
    if (height == nullptr)
        return;
    TextLock lock;
    PangoFontDescription* description = TextEngine::NewDescription(*this);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(TextEngine::Context(*this), description, nullptr);
    pango_font_description_free(description);
    height->ascent = TextEngine::ToPixels(pango_font_metrics_get_ascent(metrics));
    height->descent = TextEngine::ToPixels(pango_font_metrics_get_descent(metrics));
    float lineHeight = TextEngine::ToPixels(pango_font_metrics_get_height(metrics));
    // Leading is what the line height leaves beyond ascent and descent. Pango reports a height of
    // 0 when it has none, which would make this negative, so it is held at 0.
    height->leading = std::max(0.0f, lineHeight - height->ascent - height->descent);
    pango_font_metrics_unref(metrics);
}
