#pragma once

#include "kit/support/SupportDefs.h"

#include <functional>

class BView;
class PartFile;
struct DisplayFrame;
typedef struct _cairo_surface cairo_surface_t;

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
// A `scale` other than 1 makes the picture that many times as large each way, in pixels or
// points: the view draws in its own coordinates as ever, and everything it draws, lines,
// dots and text alike, grows with the picture, drawn at the finer resolution (so a picture
// at scale 2 is the same figure, only sharper).
//
// The view may also belong to no window at all. It then draws as it would in a window (see
// BView), without an application, a display or a window ever being made: a program that only
// makes pictures never starts the desktop's machinery.
//
// A file appears whole or not at all: it is written beside its path under a temporary name and
// renamed into place once complete (see PartFile), and nothing is left behind when writing
// fails. A program that writes several files, all or none, writes each onto a PartFile of its
// own and commits them together.
class ViewPictureWriter {
public:
    // The format that a path's ending names: ".png", ".svg" or ".pdf", in any case.
    static picture_format FormatForPath(const char* path);

    // Whether a file can be made at `path`: B_OK, or B_ENTRY_NOT_FOUND when its folder does
    // not exist, B_IS_A_DIRECTORY when the path is a folder, B_PERMISSION_DENIED, ... Lets a
    // program refuse a path before it does the work whose result the file would hold.
    static status_t CheckWritable(const char* path);

    // Draws `view` (which belongs either to no window or to a shown window that the calling
    // thread has locked) and writes the picture, of the size of the view's Bounds(), to
    // `path`. B_BAD_VALUE when the view is in a window the caller has not locked, its bounds
    // are not valid or the format is unknown, B_NO_MEMORY when the picture cannot be made, or
    // the file system's error.
    static status_t Write(BView* view, const char* path, picture_format format);
    // Draws `view` as above and writes the picture onto `file`, which SetTo has made, and
    // closes it; the caller commits it. The errors are those above, and B_BAD_VALUE for a
    // scale that is not a positive number.
    static status_t Write(BView* view, PartFile* file, picture_format format, float scale = 1);

    // Draws `view` as Write does, into memory: `frame` gets the picture's size and its pixels,
    // laid out as a window's frame on the display. The errors are Write's, without the file's.
    static status_t Draw(BView* view, DisplayFrame* frame, float scale = 1);

private:
    friend class PicturePages;

    // Makes the surface a picture of the given size in pixels is drawn on, or gives an error.
    using SurfaceMaker = std::function<status_t(int32 width, int32 height, cairo_surface_t**)>;

    // Checks that `view` may be drawn now, has `make` make a surface of the picture's size and
    // draws the view's tree onto it. On B_OK the caller owns *surface.
    static status_t DrawPicture(BView* view, float scale, const SurfaceMaker& make,
                                cairo_surface_t** surface);
    // Draws the view's tree onto a surface of the picture's size.
    static void DrawOnto(BView* view, float scale, cairo_surface_t* surface);
    // Draws the view and writes it onto `part`, made at `path` first when that is given, once
    // the view is known to make a picture; closes the file, and leaves its commit to the caller.
    static status_t WriteOnto(BView* view, PartFile* part, const char* path, picture_format format,
                              float scale);
    // The picture's size in pixels at `scale`; checks that the view may be drawn now.
    static status_t PictureSize(BView* view, float scale, int32* width, int32* height);
    static void DrawTree(BView* view);
};
