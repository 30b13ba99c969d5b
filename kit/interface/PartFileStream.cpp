/*
 * Lets cairo write into a PartFile and folds the file's state and cairo's result into one
 * status_t.
 */
#include "kit/interface/PartFileStream.h"

#include "kit/support/Errors.h"

cairo_status_t PartFileStream::Write(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<PartFile*>(closure)->Write(data, length) == B_OK ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

status_t PartFileStream::WritePng(cairo_surface_t* surface, PartFile* file)
{
    // The argument is evaluated first, so Finish sees the file as the last write left it.
    return Finish(cairo_surface_write_to_png_stream(surface, Write, file), file);
}

status_t PartFileStream::Finish(cairo_status_t result, PartFile* file)
{
    status_t status = file->InitCheck();
    if (status != B_OK)
        return status;
    if (result == CAIRO_STATUS_NO_MEMORY)
        return B_NO_MEMORY;
    if (result != CAIRO_STATUS_SUCCESS)
        return B_IO_ERROR;
    // Reached only on success, so a failing close still becomes the result.
    return file->Close();
}
