/*
 * Gives drawing tests an in-memory cairo surface and ways to turn its pixels into comparable
 * values. A test builds a Canvas, lets a Painter draw on its surface, then reads single pixels,
 * compares the painted ones with a Block, or takes the extent of the dark ones. Painted and Block
 * both list pixels row by row from the top, so they compare equal without sorting.
 */
#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Painter.h"
#include "kit/interface/Rect.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace painter_test {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A white image surface to draw on, with pixel reads.
class Canvas {
public:
    Canvas(int width, int height)
        : fSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
    {
        // A new cairo image surface is zeroed, which reads as black, so it is filled first; the
        // rectangle includes its edges, hence the - 1.
        Painter painter(fSurface);
        painter.FillRect(BRect(0, 0, width - 1, height - 1), kWhite);
    }
    ~Canvas() { cairo_surface_destroy(fSurface); }

    cairo_surface_t* Surface() const { return fSurface; }
    int Width() const { return cairo_image_surface_get_width(fSurface); }
    int Height() const { return cairo_image_surface_get_height(fSurface); }

    rgb_color At(int x, int y) const
    {
        // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
        cairo_surface_flush(fSurface);
        const unsigned char* data = cairo_image_surface_get_data(fSurface);
        int stride = cairo_image_surface_get_stride(fSurface);
        // Rows are stride bytes apart, which may exceed width * 4. The coordinates must lie inside
        // the surface.
        uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return make_color(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                          static_cast<uint8_t>(pixel));
    }

    // The pixels that are not white, as a set of (x, y).
    std::vector<std::pair<int, int>> Painted() const
    {
        std::vector<std::pair<int, int>> painted;
        for (int y = 0; y < Height(); y++) {
            for (int x = 0; x < Width(); x++) {
                if (At(x, y) != kWhite)
                    painted.emplace_back(x, y);
            }
        }
        return painted;
    }

    void SavePng(const char* path) const { cairo_surface_write_to_png(fSurface, path); }

private:
    cairo_surface_t* fSurface;
};

// Both corners are included: Block(6, 7, 9, 10) holds 16 pixels, and right < left gives none.
inline std::vector<std::pair<int, int>> Block(int left, int top, int right, int bottom)
{
    std::vector<std::pair<int, int>> block;
    for (int y = top; y <= bottom; y++) {
        for (int x = left; x <= right; x++)
            block.emplace_back(x, y);
    }
    return block;
}

// The rows and columns that carry ink darker than mid grey.
struct Ink {
    // The first dark pixel replaces all four start values; a blank canvas keeps them, so top >
    // bottom means no ink.
    int top = 1 << 30;
    int bottom = -1;
    int left = 1 << 30;
    int right = -1;
};

inline Ink InkOf(const Canvas& canvas)
{
    Ink ink;
    for (int y = 0; y < canvas.Height(); y++) {
        for (int x = 0; x < canvas.Width(); x++) {
            // Only red is read, so pure blue counts as ink and pure red does not.
            if (canvas.At(x, y).red < 128) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

} // namespace painter_test
