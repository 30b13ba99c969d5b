#pragma once

#include "kit/storage/PartFile.h"

#include <cairo.h>

// cairo's output written onto a PartFile: the stream function cairo calls with each piece of
// a file, and the status a finished picture ends with.
class PartFileStream {
public:
    // A cairo_write_func_t; `closure` is the PartFile.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

    // Writes an image surface as a PNG file onto `file` and closes it.
    static status_t WritePng(cairo_surface_t* surface, PartFile* file);

    // What a picture that cairo ended with `result` gives: the file's own error first (no space
    // left, ...), since cairo only knows that a write failed; then B_NO_MEMORY or B_IO_ERROR.
    // A picture without error closes the file.
    static status_t Finish(cairo_status_t result, PartFile* file);
};
