/*
 * Keeps the strings drawn on a cairo surface and splices them into the finished SVG. Attach hangs
 * a list on the surface as user data, Note finds it through the context's target and appends an
 * element for the string, and Insert reads it back. The list is freed with the surface, so Insert
 * must run while the surface still exists.
 */
#include "kit/interface/SvgTextLayer.h"

#include <cairo.h>

#include <cstdio>
#include <memory>

namespace {

// Cairo tells user data apart by the key's address, so its contents do not matter.
const cairo_user_data_key_t kLayerKey = {};

struct Layer {
    std::string elements;
};

void Release(void* data)
{
    delete static_cast<Layer*>(data);
}

// The cast to unsigned in the default case lets UTF-8 through: as a signed char, 0xC3 would be
// negative and be dropped with the control characters.
std::string Escaped(const char* text, size_t length)
{
    std::string escaped;
    for (size_t i = 0; i < length; i++) {
        switch (text[i]) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML.
            if (static_cast<unsigned char>(text[i]) >= 0x20)
                escaped += text[i];
            break;
        }
    }
    return escaped;
}

} // namespace

void SvgTextLayer::Attach(cairo_surface_t* surface)
{
    // Cairo owns the layer only once the call succeeds; until then the unique_ptr frees it.
    auto layer = std::make_unique<Layer>();
    if (cairo_surface_set_user_data(surface, &kLayerKey, layer.get(), Release) ==
        CAIRO_STATUS_SUCCESS)
        layer.release();
}

void SvgTextLayer::Note(cairo_t* context, const char* text, size_t length, double x, double y,
                        double size)
{
    auto* layer =
        static_cast<Layer*>(cairo_surface_get_user_data(cairo_get_target(context), &kLayerKey));
    if (layer == nullptr)
        return;

    // The file's coordinates are the surface's device units: the context's transformation
    // takes a point to the surface's coordinates, and its device scale and offset from there.
    cairo_surface_t* surface = cairo_get_target(context);
    // The font size is transformed as a horizontal distance, which ignores translation: size 12
    // under a context scale of 2 and a device scale of 1.5 is written as 36.00.
    double dx = size;
    double dy = 0;
    cairo_user_to_device(context, &x, &y);
    cairo_user_to_device_distance(context, &dx, &dy);
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    x = x * scaleX + offsetX;
    y = y * scaleY + offsetY;
    dx *= scaleX;
    char place[128];
    std::snprintf(place, sizeof place,
                  "<text x=\"%.2f\" y=\"%.2f\" font-family=\"DejaVu Sans\" font-size=\"%.2f\" "
                  "fill-opacity=\"0\">",
                  x, y, dx);
    layer->elements += place + Escaped(text, length) + "</text>\n";
}

std::string SvgTextLayer::Insert(cairo_surface_t* surface, const std::string& svg)
{
    auto* layer = static_cast<Layer*>(cairo_surface_get_user_data(surface, &kLayerKey));
    // Searching from the back finds the picture's own closing tag even if another one comes
    // earlier.
    const size_t end = svg.rfind("</svg>");
    if (layer == nullptr || layer->elements.empty() || end == std::string::npos)
        return svg;
    return svg.substr(0, end) + layer->elements + svg.substr(end);
}
