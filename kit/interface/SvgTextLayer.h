#pragma once

#include <cstddef>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// The text of an SVG picture, as text. Cairo writes every glyph of an SVG page as an outline,
// which draws the same everywhere but leaves the file without one word of its text: a reader
// cannot search it or copy a label from it, and a program cannot check it. So the kit keeps
// each string drawn on an SVG surface, with its place and size, and writes the strings into the
// finished file as transparent text elements over the glyphs, as a scanned page carries its
// text under the image.
class SvgTextLayer {
public:
    // Starts keeping the strings drawn on `surface` (an SVG surface) until it is destroyed.
    static void Attach(cairo_surface_t* surface);
    // Keeps a string drawn with `context`, its base line's left end at (x, y) in the context's
    // coordinates and its font `size` pixels high, when the context draws on a surface with a
    // layer; else does nothing.
    static void Note(cairo_t* context, const char* text, size_t length, double x, double y,
                     double size);
    // `svg`, a file cairo finished on `surface`, with the strings kept inserted before its end.
    static std::string Insert(cairo_surface_t* surface, const std::string& svg);
};
