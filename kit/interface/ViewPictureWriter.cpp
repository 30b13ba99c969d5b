#include "kit/interface/ViewPictureWriter.h"

#include "kit/display/Display.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Painter.h"
#include "kit/interface/PartFileStream.h"
#include "kit/interface/SvgTextLayer.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowPort.h"
#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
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

// An SVG file is kept in memory until cairo has finished it, so that its text can be added
// (see SvgTextLayer).
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* CreateSurface(picture_format format, int32 width, int32 height, PartFile* part,
                               std::string* svg)
{
    switch (format) {
    case B_PICTURE_PNG:
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    case B_PICTURE_SVG: {
        cairo_surface_t* surface =
            cairo_svg_surface_create_for_stream(AppendToString, svg, width, height);
        SvgTextLayer::Attach(surface);
        return surface;
    }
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

status_t ViewPictureWriter::PictureSize(BView* view, float scale, int32* width, int32* height)
{
    if (view == nullptr || !(scale > 0) || !std::isfinite(scale))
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
    const double side[2] = {std::lround(bounds.Width()) + 1.0, std::lround(bounds.Height()) + 1.0};
    if (!(bounds.Width() < kLimit && bounds.Height() < kLimit) ||
        !(side[0] * scale < kMaxSide + 0.5) || !(side[1] * scale < kMaxSide + 0.5))
        return B_NO_MEMORY;
    *width = std::max<int32>(1, static_cast<int32>(std::lround(side[0] * scale)));
    *height = std::max<int32>(1, static_cast<int32>(std::lround(side[1] * scale)));
    return B_OK;
}

status_t ViewPictureWriter::DrawPicture(BView* view, float scale, const SurfaceMaker& make,
                                        cairo_surface_t** made)
{
    int32 width = 0;
    int32 height = 0;
    status_t status = PictureSize(view, scale, &width, &height);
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

    DrawOnto(view, scale, surface);
    *made = surface;
    return B_OK;
}

void ViewPictureWriter::DrawOnto(BView* view, float scale, cairo_surface_t* surface)
{
    // The views draw in window coordinates (for a tree in no window, those of its root's
    // parent); the surface's device offset puts the view's left top pixel at the picture's
    // origin, so every clip and rounding stays the window's. A scale other than 1 is the
    // surface's device scale, so that cairo draws every shape and glyph at the finer
    // resolution.
    BPoint leftTop = view->ConvertToWindow(view->Bounds().LeftTop());
    if (scale != 1)
        cairo_surface_set_device_scale(surface, scale, scale);
    cairo_surface_set_device_offset(surface, -std::floor(leftTop.x + 0.5) * scale,
                                    -std::floor(leftTop.y + 0.5) * scale);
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
}

status_t ViewPictureWriter::Write(BView* view, const char* path, picture_format format)
{
    if (path == nullptr || format == B_PICTURE_UNKNOWN_FORMAT)
        return B_BAD_VALUE;
    PartFile part;
    status_t status = WriteOnto(view, &part, path, format, 1);
    return status == B_OK ? part.Commit() : status;
}

status_t ViewPictureWriter::Write(BView* view, PartFile* file, picture_format format, float scale)
{
    if (file == nullptr || format == B_PICTURE_UNKNOWN_FORMAT)
        return B_BAD_VALUE;
    return WriteOnto(view, file, nullptr, format, scale);
}

status_t ViewPictureWriter::WriteOnto(BView* view, PartFile* part, const char* path,
                                      picture_format format, float scale)
{
    cairo_surface_t* surface = nullptr;
    std::string svg;
    status_t status = DrawPicture(
        view, scale,
        [&](int32 width, int32 height, cairo_surface_t** made) {
            status_t created = path != nullptr ? part->SetTo(path) : B_OK;
            if (created == B_OK)
                *made = CreateSurface(format, width, height, part, &svg);
            return created;
        },
        &surface);
    if (status != B_OK)
        return status;

    if (format == B_PICTURE_PNG) {
        status = PartFileStream::WritePng(surface, part);
    } else if (format == B_PICTURE_SVG) {
        cairo_surface_finish(surface);
        const cairo_status_t result = cairo_surface_status(surface);
        if (result == CAIRO_STATUS_SUCCESS) {
            const std::string whole = SvgTextLayer::Insert(surface, svg);
            part->Write(whole.data(), whole.size());
        }
        status = PartFileStream::Finish(result, part);
    } else {
        cairo_surface_finish(surface);
        status = PartFileStream::Finish(cairo_surface_status(surface), part);
    }
    cairo_surface_destroy(surface);
    return status;
}

status_t ViewPictureWriter::Draw(BView* view, DisplayFrame* frame, float scale)
{
    if (frame == nullptr)
        return B_BAD_VALUE;
    cairo_surface_t* surface = nullptr;
    status_t status = DrawPicture(
        view, scale,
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
