#include "ViewPictureWriter.h"

#include "Display.h"
#include "Errors.h"
#include "InterfaceDefs.h"
#include "Painter.h"
#include "PartFile.h"
#include "PartFileStream.h"
#include "View.h"
#include "Window.h"
#include "WindowPort.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// cairo's image surfaces hold at most this many pixels a side.
constexpr int32 kMaxSide = 32767;

bool EndsWith(const char* path, const char* ending)
{
    size_t length = std::strlen(path);
    size_t endingLength = std::strlen(ending);
    return length > endingLength && strcasecmp(path + length - endingLength, ending) == 0;
}

cairo_surface_t* CreateSurface(picture_format format, int32 width, int32 height, PartFile* part)
{
    switch (format) {
    case B_PICTURE_PNG:
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    case B_PICTURE_SVG:
        return cairo_svg_surface_create_for_stream(PartFileStream::Write, part, width, height);
    case B_PICTURE_PDF:
        return cairo_pdf_surface_create_for_stream(PartFileStream::Write, part, width, height);
    case B_PICTURE_UNKNOWN_FORMAT:
        break;
    }
    return nullptr;
}

} // namespace

picture_format ViewPictureWriter::FormatForPath(const char* path)
{
    if (path == nullptr)
        return B_PICTURE_UNKNOWN_FORMAT;
    if (EndsWith(path, ".png"))
        return B_PICTURE_PNG;
    if (EndsWith(path, ".svg"))
        return B_PICTURE_SVG;
    if (EndsWith(path, ".pdf"))
        return B_PICTURE_PDF;
    return B_PICTURE_UNKNOWN_FORMAT;
}

status_t ViewPictureWriter::CheckWritable(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    struct stat info;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode))
        return B_IS_A_DIRECTORY;
    // Making a file there is the only sure test; it is removed again at once.
    PartFile probe;
    return probe.SetTo(path);
}

void ViewPictureWriter::DrawTree(BView* view)
{
    if (view->IsHidden())
        return;
    // What the window does before Draw: fill the view with its view colour.
    rgb_color viewColor = view->ViewColor();
    if (viewColor != B_TRANSPARENT_COLOR) {
        rgb_color high = view->HighColor();
        view->SetHighColor(viewColor);
        view->FillRect(view->Bounds());
        view->SetHighColor(high);
    }
    if ((view->Flags() & B_WILL_DRAW) != 0)
        view->Draw(view->Bounds());
    for (int32 i = 0; i < view->CountChildren(); i++)
        DrawTree(view->ChildAt(i));
}

status_t ViewPictureWriter::PictureSize(BView* view, int32* width, int32* height)
{
    if (view == nullptr)
        return B_BAD_VALUE;
    // A view in no window is the calling thread's own; one in a window draws through the
    // window's port, which only the thread holding the window's lock may use.
    if (BWindow* window = view->Window()) {
        if (!window->IsLocked() || WindowPort::Of(window) == nullptr)
            return B_BAD_VALUE;
    }
    BRect bounds = view->Bounds();
    if (!bounds.IsValid())
        return B_BAD_VALUE;
    // Compared before rounding, so that huge and infinite sizes never reach lround; a width
    // below this rounds to at most kMaxSide pixels.
    constexpr double kLimit = kMaxSide - 0.5;
    if (!(bounds.Width() < kLimit && bounds.Height() < kLimit))
        return B_NO_MEMORY;
    *width = static_cast<int32>(std::lround(bounds.Width())) + 1;
    *height = static_cast<int32>(std::lround(bounds.Height())) + 1;
    return B_OK;
}

status_t ViewPictureWriter::DrawPicture(BView* view, const SurfaceMaker& make,
                                        cairo_surface_t** made)
{
    int32 width = 0;
    int32 height = 0;
    status_t status = PictureSize(view, &width, &height);
    if (status != B_OK)
        return status;
    cairo_surface_t* surface = nullptr;
    status = make(width, height, &surface);
    if (status != B_OK)
        return status;
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return B_NO_MEMORY;
    }

    // The views draw in window coordinates (for a tree in no window, those of its root's
    // parent); the surface's device offset puts the view's left top pixel at the picture's
    // origin, so every clip and rounding stays the window's.
    BPoint leftTop = view->ConvertToWindow(view->Bounds().LeftTop());
    cairo_surface_set_device_offset(surface, -std::floor(leftTop.x + 0.5),
                                    -std::floor(leftTop.y + 0.5));
    {
        Painter painter(surface);
        if (WindowPort* port =
                view->Window() != nullptr ? WindowPort::Of(view->Window()) : nullptr) {
            port->RedirectDrawing(&painter);
            DrawTree(view);
            port->RedirectDrawing(nullptr);
        } else {
            // Kept and put back, so that a Draw that writes its own view again leaves it
            // drawable.
            Painter* outer = view->fOffscreen;
            view->fOffscreen = &painter;
            DrawTree(view);
            view->fOffscreen = outer;
        }
    }
    *made = surface;
    return B_OK;
}

status_t ViewPictureWriter::Write(BView* view, const char* path, picture_format format)
{
    if (path == nullptr || format == B_PICTURE_UNKNOWN_FORMAT)
        return B_BAD_VALUE;
    PartFile part;
    status_t status = WriteOnto(view, &part, path, format);
    return status == B_OK ? part.Commit() : status;
}

status_t ViewPictureWriter::Write(BView* view, PartFile* file, picture_format format)
{
    if (file == nullptr || format == B_PICTURE_UNKNOWN_FORMAT)
        return B_BAD_VALUE;
    return WriteOnto(view, file, nullptr, format);
}

status_t ViewPictureWriter::WriteOnto(BView* view, PartFile* part, const char* path,
                                      picture_format format)
{
    cairo_surface_t* surface = nullptr;
    status_t status = DrawPicture(
        view,
        [&](int32 width, int32 height, cairo_surface_t** made) {
            status_t created = path != nullptr ? part->SetTo(path) : B_OK;
            if (created == B_OK)
                *made = CreateSurface(format, width, height, part);
            return created;
        },
        &surface);
    if (status != B_OK)
        return status;

    if (format == B_PICTURE_PNG) {
        status = PartFileStream::WritePng(surface, part);
    } else {
        cairo_surface_finish(surface);
        status = PartFileStream::Finish(cairo_surface_status(surface), part);
    }
    cairo_surface_destroy(surface);
    return status;
}

status_t ViewPictureWriter::Draw(BView* view, DisplayFrame* frame)
{
    if (frame == nullptr)
        return B_BAD_VALUE;
    cairo_surface_t* surface = nullptr;
    status_t status = DrawPicture(
        view,
        [](int32 width, int32 height, cairo_surface_t** made) {
            *made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            return B_OK;
        },
        &surface);
    if (status != B_OK)
        return status;
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    frame->width = cairo_image_surface_get_width(surface);
    frame->height = cairo_image_surface_get_height(surface);
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    for (int32 y = 0; y < frame->height; y++, row += stride) {
        std::memcpy(frame->pixels.data() + static_cast<size_t>(y) * frame->width, row,
                    static_cast<size_t>(frame->width) * sizeof(uint32_t));
    }
    cairo_surface_destroy(surface);
    return B_OK;
}
