#pragma once

#include "kit/interface/GraphicsDefs.h"

#include <cairo/cairo.h>

#include <string>

// The colour of a pixel of a PNG file (a saved screen, a screenshot), taken as opaque; a file
// that cannot be read, or a point outside it, gives transparent black.
inline rgb_color PngPixel(const std::string& path, int x, int y)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    rgb_color colour = make_color(0, 0, 0, 0);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
        x < cairo_image_surface_get_width(image) && y < cairo_image_surface_get_height(image)) {
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        colour = make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, 255);
    }
    cairo_surface_destroy(image);
    return colour;
}
