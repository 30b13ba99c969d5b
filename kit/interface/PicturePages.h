#pragma once

#include "kit/support/SupportDefs.h"

class BView;
class PartFile;
typedef struct _cairo_surface cairo_surface_t;

// A PDF document of several pages written onto one PartFile, one page a view drawn, each
// page of its view's size (times the scale, in points), drawn exactly as ViewPictureWriter
// draws a single picture. Pages are added one at a time, so a program can draw each page and
// let its data go before it makes the next. The caller commits the file after Finish.
class PicturePages {
public:
    // `file` has been made by SetTo and stays the caller's; it must outlive this object.
    explicit PicturePages(PartFile* file, float scale = 1);
    ~PicturePages();
    PicturePages(const PicturePages&) = delete;
    PicturePages& operator=(const PicturePages&) = delete;

    // Draws `view` (on the terms of ViewPictureWriter::Write) on a new page. The first error
    // is kept: every later call returns it.
    status_t AddPage(BView* view);
    // Ends the document, writes it out and closes the file: B_OK, B_BAD_VALUE when no page
    // was added, or the first error.
    status_t Finish();

    int32 CountPages() const { return fPages; }

private:
    PartFile* fFile;
    float fScale;
    cairo_surface_t* fSurface = nullptr;
    status_t fStatus = B_OK;
    int32 fPages = 0;
};
