#include "kit/interface/PicturePages.h"

#include "kit/interface/PartFileStream.h"
#include "kit/interface/ViewPictureWriter.h"
#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <cairo-pdf.h>
#include <cairo.h>

PicturePages::PicturePages(PartFile* file, float scale) : fFile(file), fScale(scale)
{
    if (fFile == nullptr)
        fStatus = B_BAD_VALUE;
}

PicturePages::~PicturePages()
{
    // A document let go unfinished is never written out; the file is left to its owner,
    // which removes it when uncommitted.
    cairo_surface_destroy(fSurface);
}

status_t PicturePages::AddPage(BView* view)
{
    if (fStatus != B_OK)
        return fStatus;
    int32 width = 0;
    int32 height = 0;
    fStatus = ViewPictureWriter::PictureSize(view, fScale, &width, &height);
    if (fStatus != B_OK)
        return fStatus;
    if (fSurface == nullptr) {
        fSurface = cairo_pdf_surface_create_for_stream(PartFileStream::Write, fFile, width, height);
    } else {
        // The size of a page is set before anything is drawn on it.
        cairo_pdf_surface_set_size(fSurface, width, height);
    }
    if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
        fStatus = B_NO_MEMORY;
        return fStatus;
    }
    ViewPictureWriter::DrawOnto(view, fScale, fSurface);
    cairo_surface_show_page(fSurface);
    if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS)
        fStatus = PartFileStream::Finish(cairo_surface_status(fSurface), fFile);
    else
        fPages++;
    return fStatus;
}

status_t PicturePages::Finish()
{
    if (fStatus != B_OK)
        return fStatus;
    if (fSurface == nullptr)
        return fStatus = B_BAD_VALUE;
    cairo_surface_finish(fSurface);
    fStatus = PartFileStream::Finish(cairo_surface_status(fSurface), fFile);
    return fStatus;
}
