#include "kit/interface/TextEngine.h"

#include "kit/interface/TextLock.h"

#include <algorithm>
#include <cmath>

namespace {

enum Antialiasing { kDefaultAntialiasing, kNoAntialiasing, kForcedAntialiasing, kAntialiasings };

// The process's font map and the contexts made from it, one per combination of options. One
// font map serves every thread: the text lock already lets only one thread into pango at a
// time, and a map of its own for each window's thread would load and cache every font once
// more for every window (each map opens its own faces, each face maps its font file anew).
// It lives as long as the process, since layouts of any thread may refer to it until the end.
struct SharedText {
    PangoFontMap* fontMap = nullptr;
    PangoContext* contexts[2][kAntialiasings] = {};
};

SharedText* sSharedText = nullptr;

PangoContext* MakeContext(PangoFontMap* fontMap, bool wholePixels, int antialiasing)
{
    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, wholePixels ? CAIRO_HINT_METRICS_ON
                                                             : CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(
        options, antialiasing == kNoAntialiasing ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, wholePixels);
    return context;
}

} // namespace

PangoContext* TextEngine::Context(const BFont& font)
{
    if (sSharedText == nullptr) {
        sSharedText = new SharedText();
        sSharedText->fontMap = pango_cairo_font_map_new();
    }
    SharedText& text = *sSharedText;
    bool wholePixels = font.Spacing() != B_STRING_SPACING;
    int antialiasing = kDefaultAntialiasing;
    if ((font.Flags() & B_DISABLE_ANTIALIASING) != 0)
        antialiasing = kNoAntialiasing;
    else if ((font.Flags() & B_FORCE_ANTIALIASING) != 0)
        antialiasing = kForcedAntialiasing;
    PangoContext*& context = text.contexts[wholePixels ? 1 : 0][antialiasing];
    if (context == nullptr)
        context = MakeContext(text.fontMap, wholePixels, antialiasing);
    return context;
}

PangoFontDescription* TextEngine::NewDescription(const BFont& font)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.FamilyName());
    pango_font_description_set_absolute_size(description, font.Size() * PANGO_SCALE);
    uint16 face = font.Face();
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    if ((face & B_HEAVY_FACE) != 0)
        weight = PANGO_WEIGHT_HEAVY;
    else if ((face & B_BOLD_FACE) != 0)
        weight = PANGO_WEIGHT_BOLD;
    else if ((face & B_LIGHT_FACE) != 0)
        weight = PANGO_WEIGHT_LIGHT;
    pango_font_description_set_weight(description, weight);
    pango_font_description_set_style(description, (face & B_ITALIC_FACE) != 0 ? PANGO_STYLE_ITALIC
                                                                              : PANGO_STYLE_NORMAL);
    // Fontconfig falls back to the regular width when a family has no condensed style.
    pango_font_description_set_stretch(description, (face & B_CONDENSED_FACE) != 0
                                                        ? PANGO_STRETCH_CONDENSED
                                                        : PANGO_STRETCH_NORMAL);
    return description;
}

std::string TextEngine::ValidText(const char* text, size_t length)
{
    std::string valid(text, length);
    char* bytes = valid.data();
    size_t position = 0;
    const gchar* bad = nullptr;
    while (position < length &&
           !g_utf8_validate(bytes + position, static_cast<gssize>(length - position), &bad)) {
        position = static_cast<size_t>(bad - bytes);
        bytes[position] = '?';
        position++;
    }
    return valid;
}

PangoLayout* TextEngine::NewLayout(const BFont& font, const char* text, size_t length,
                                   float wrapWidth, PangoAlignment alignment)
{
    PangoLayout* layout = pango_layout_new(Context(font));
    PangoFontDescription* description = NewDescription(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    uint16 face = font.Face();
    if ((face & (B_UNDERSCORE_FACE | B_STRIKEOUT_FACE)) != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        if ((face & B_UNDERSCORE_FACE) != 0)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if ((face & B_STRIKEOUT_FACE) != 0)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }

    if (wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(std::min(wrapWidth, 1e6f) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, alignment);

    std::string valid = ValidText(text, length);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    ApplySpacing(layout, font);
    return layout;
}

void TextEngine::ApplySpacing(PangoLayout* layout, const BFont& font)
{
    if (font.Spacing() != B_FIXED_SPACING)
        return;
    PangoFontDescription* description = NewDescription(font);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(layout), description, nullptr);
    pango_font_description_free(description);
    int digit = pango_font_metrics_get_approximate_digit_width(metrics);
    pango_font_metrics_unref(metrics);
    int cell = std::max(1, (digit + PANGO_SCALE / 2) / PANGO_SCALE) * PANGO_SCALE;

    // Pango lets the glyphs of a run be changed through an iterator that does not promise to
    // leave them alone; it then measures the line again from the changed widths.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run(iter);
        if (run == nullptr)
            continue;
        PangoGlyphString* glyphs = run->glyphs;
        int i = 0;
        while (i < glyphs->num_glyphs) {
            int end = i + 1;
            while (end < glyphs->num_glyphs && !glyphs->glyphs[end].attr.is_cluster_start)
                end++;
            int width = 0;
            for (int k = i; k < end; k++)
                width += glyphs->glyphs[k].geometry.width;
            int shift = (cell - width) / 2;
            for (int k = i; k < end; k++)
                glyphs->glyphs[k].geometry.x_offset += shift;
            glyphs->glyphs[end - 1].geometry.width += cell - width;
            i = end;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig 2.14 loses a few hundred bytes while it parses its configuration files, once per
// process, in the thread pango starts to load it. LeakSanitizer would report that at the end
// of every program that draws text. The loss is inside the (uninstrumented) library, not in
// anything the kit holds, so it is suppressed here, where every program with text links it in.
// Likewise the D-Bus library that SDL starts on a real desktop keeps a buffer of its connection
// to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
