#pragma once

#include "SupportDefs.h"

class BView;

// The file formats a picture of a view is written in.
enum picture_format {
    B_PICTURE_UNKNOWN_FORMAT = 0,
    B_PICTURE_PNG,
    B_PICTURE_SVG,
    B_PICTURE_PDF,
};

// Writes what a view draws to a file: the view and its children draw through their own Draw
// hooks and the kit's painter, exactly as they draw in their window, but onto a PNG image or
// an SVG or PDF page of the view's size (one pixel is one point on a page). So a program
// without a screen can save the very picture a window shows.
//
// A file appears whole or not at all: it is written beside its path under a temporary name and
// renamed into place once complete, and nothing is left behind when writing fails.
class ViewPictureWriter {
public:
    // The format that a path's ending names: ".png", ".svg" or ".pdf", in any case.
    static picture_format FormatForPath(const char* path);

    // Whether a file can be made at `path`: B_OK, or B_ENTRY_NOT_FOUND when its folder does
    // not exist, B_IS_A_DIRECTORY when the path is a folder, B_PERMISSION_DENIED, ... Lets a
    // program refuse a path before it does the work whose result the file would hold.
    static status_t CheckWritable(const char* path);

    // Draws `view` (which must belong to a shown window that the calling thread has locked)
    // and writes the picture to `path`. B_BAD_VALUE when the view is not in a locked window
    // or the format is unknown, B_NO_MEMORY when the picture cannot be made, or the file
    // system's error.
    static status_t Write(BView* view, const char* path, picture_format format);

private:
    static void DrawTree(BView* view);
};
