/*
 * Connects a window to the display, keeping the display's pixels on one side and the window's
 * units on the other. Display events are scaled to units and posted to the window as messages,
 * apart from dropped files, which go to the application. Drawing runs the other way:
 * DrawingPainter hands out a painter on a cairo image, made on first use, and Present passes the
 * finished pixels to the display. The stored frame has its own mutex, and a shared table, also
 * locked, maps windows to display ids.
 */
#include "kit/interface/WindowPort.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/Painter.h"
#include "kit/interface/Window.h"
#include "kit/storage/Entry.h"

#include <cairo.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

// The display ids of the windows that have a port, for DisplayIdOf.
struct DisplayIds {
    std::mutex mutex;
    // The window pointers serve only as keys and are not followed here, so a lookup needs no live
    // window.
    std::unordered_map<const BWindow*, int32> ids;
};

DisplayIds& Ids()
{
    // Never destroyed, so windows that outlive main still find it.
    static DisplayIds* ids = new DisplayIds;
    return *ids;
}

} // namespace

// fFrame keeps the frame in units; only the copy sent to the display is scaled. The id is entered
// in the table once CreateWindow has returned it, so until then DisplayIdOf answers 0.
WindowPort::WindowPort(BWindow* window, const DisplayWindowSpec& spec)
    : fWindow(window), fScale(Display::Current().Scale()), fId(0), fFrame(spec.frame),
      fSurface(nullptr), fBufferWidth(0), fBufferHeight(0), fDrawn(false)
{
    DisplayWindowSpec shown = spec;
    shown.frame = fScale.ToDisplay(spec.frame);
    fId = Display::Current().CreateWindow(shown, this);
    std::lock_guard<std::mutex> lock(Ids().mutex);
    Ids().ids[fWindow] = fId;
}

WindowPort::~WindowPort()
{
    {
        // The inner block releases the shared mutex before the display is called, so lookups for
        // other windows need not wait for that call.
        std::lock_guard<std::mutex> lock(Ids().mutex);
        Ids().ids.erase(fWindow);
    }
    // After this no event reaches the window any more.
    Display::Current().DestroyWindow(fId);
    FreeBuffer();
}

// Gives 0 for a window without a port, including null.
int32 WindowPort::DisplayIdOf(const BWindow* window)
{
    std::lock_guard<std::mutex> lock(Ids().mutex);
    auto it = Ids().ids.find(window);
    return it != Ids().ids.end() ? it->second : 0;
}

WindowPort* WindowPort::Of(const BWindow* window)
{
    return window != nullptr ? window->fPort : nullptr;
}

// Returns a copy taken under the lock, so position and size belong to the same frame.
BRect WindowPort::Frame() const
{
    std::lock_guard<std::mutex> lock(fFrameMutex);
    return fFrame;
}

// Only records the frame. ShowFrame only asks the display for it, so neither does the other's
// work.
void WindowPort::SetFrame(BRect frame)
{
    std::lock_guard<std::mutex> lock(fFrameMutex);
    fFrame = frame;
}

void WindowPort::ShowFrame(BRect frame)
{
    Display::Current().SetWindowFrame(fId, fScale.ToDisplay(frame));
}

// Works from the window's corner, as DisplayEventArrived does for "screen_where", so the two
// agree. With a factor of 2 and the corner at (100, 50), display point (230, 140) lies (30, 40)
// inside the window, which is (15, 20) in units and (115, 70) on the screen.
BPoint WindowPort::ScreenFromDisplay(BPoint displayPoint) const
{
    if (fScale.IsOne())
        return displayPoint;
    BRect frame = Frame();
    BPoint inWindow = displayPoint - fScale.ToDisplay(frame).LeftTop();
    return fScale.PointFromDisplay(inWindow) + frame.LeftTop();
}

void WindowPort::DisplayEventArrived(const DisplayEvent& displayEvent)
{
    // Into units first: nothing past this point sees the display's pixels.
    DisplayEvent event = displayEvent;
    event.where = fScale.PointFromDisplay(displayEvent.where);
    event.frame = fScale.FromDisplay(displayEvent.frame);
    BMessage message;
    switch (event.kind) {
    case DisplayEvent::kMouseDown:
    case DisplayEvent::kMouseUp:
    case DisplayEvent::kMouseMoved:
        message.what = event.kind == DisplayEvent::kMouseDown ? B_MOUSE_DOWN
                       : event.kind == DisplayEvent::kMouseUp ? B_MOUSE_UP
                                                              : B_MOUSE_MOVED;
        message.AddInt64("when", system_time());
        message.AddPoint("where", event.where);
        // The event's point is relative to the content, so adding the frame's corner gives the
        // screen position.
        message.AddPoint("screen_where", event.where + Frame().LeftTop());
        message.AddInt32("buttons", static_cast<int32>(event.buttons));
        message.AddInt32("modifiers", static_cast<int32>(event.modifiers));
        if (event.kind == DisplayEvent::kMouseDown)
            message.AddInt32("clicks", event.clicks);
        break;
    case DisplayEvent::kMouseWheel:
        message.what = B_MOUSE_WHEEL_CHANGED;
        message.AddInt64("when", system_time());
        message.AddFloat("be:wheel_delta_x", event.wheelX);
        message.AddFloat("be:wheel_delta_y", event.wheelY);
        message.AddPoint("where", event.where);
        break;
    case DisplayEvent::kKeyDown:
    case DisplayEvent::kKeyUp: {
        message.what = event.kind == DisplayEvent::kKeyDown ? B_KEY_DOWN : B_KEY_UP;
        message.AddInt64("when", system_time());
        // Built with an explicit length, so the event's bytes need no terminating null. The loop
        // below adds them again one by one: a two-byte UTF-8 character gives two "byte" entries.
        std::string bytes(event.bytes, event.numBytes);
        message.AddString("bytes", bytes);
        for (int32 i = 0; i < event.numBytes; i++)
            message.AddInt8("byte", static_cast<int8>(event.bytes[i]));
        message.AddInt32("key", event.key);
        message.AddInt32("modifiers", static_cast<int32>(event.modifiers));
        message.AddInt32("raw_char", event.rawChar);
        break;
    }
    case DisplayEvent::kActivated:
        message.what = B_WINDOW_ACTIVATED;
        message.AddInt64("when", system_time());
        message.AddBool("active", event.active);
        break;
    case DisplayEvent::kFrameChanged: {
        // Both go, and the window compares them with its frame as it handles them: the
        // frame here lags behind changes still queued, so a change back to it would be
        // lost.
        BMessage moved(B_WINDOW_MOVED);
        moved.AddInt64("when", system_time());
        moved.AddPoint("where", event.frame.LeftTop());
        // One event gives two messages; the move is posted here, ahead of the resize that the
        // shared call at the end posts.
        fWindow->PostMessage(&moved);
        message.what = B_WINDOW_RESIZED;
        message.AddInt64("when", system_time());
        message.AddFloat("width", event.frame.Width());
        message.AddFloat("height", event.frame.Height());
        break;
    }
    case DisplayEvent::kCloseRequested:
        message.what = B_QUIT_REQUESTED;
        break;
    case DisplayEvent::kRedrawNeeded:
        message.what = kWindowRedrawMessage;
        break;
    case DisplayEvent::kFilesDropped: {
        // Dropped files are the application's business, like files named on the command
        // line.
        BMessage refs(B_REFS_RECEIVED);
        for (const std::string& path : event.paths) {
            entry_ref ref(path);
            refs.AddRef("refs", &ref);
        }
        if (be_app != nullptr)
            be_app->PostMessage(&refs);
        // Returns rather than breaks, since the window itself gets no message for a drop.
        return;
    }
    }
    // Shared by every kind that does not return above, so a new kind has to set `what` or return.
    fWindow->PostMessage(&message);
}

void WindowPort::FreeBuffer()
{
    // The painter was made on this surface, so it goes before the surface is released.
    fPainter.reset();
    if (fSurface != nullptr)
        cairo_surface_destroy(fSurface);
    fSurface = nullptr;
    fBufferWidth = 0;
    fBufferHeight = 0;
    fDrawn = false;
}

// Keeps the buffer, and what is drawn in it, when the pixel size is unchanged. Otherwise the old
// content is discarded, not copied, and has to be drawn again.
void WindowPort::ResizeBuffer()
{
    BRect frame = Frame();
    int32 width = fScale.Pixels(frame.Width());
    int32 height = fScale.Pixels(frame.Height());
    if (fSurface != nullptr && width == fBufferWidth && height == fBufferHeight)
        return;
    FreeBuffer();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface rather than null, so the status is what tells. The
    // port is then left without surface or painter, and the next DrawingPainter call tries again.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    fSurface = surface;
    fBufferWidth = width;
    fBufferHeight = height;
    fPainter = std::make_unique<Painter>(fSurface, fScale.Factor());
}

// May return null when no buffer could be made, so callers must check. It makes a missing buffer
// but does not notice a changed frame; that takes a call to ResizeBuffer.
Painter* WindowPort::DrawingPainter()
{
    // Redirected drawing does not land in the buffer, so fDrawn stays as it is.
    if (fRedirect != nullptr)
        return fRedirect;
    if (fSurface == nullptr)
        ResizeBuffer();
    if (fPainter == nullptr)
        return nullptr;
    // Handing out the painter counts as drawing. After a Present, ask for it again, or later
    // drawing will not be marked for presenting.
    fDrawn = true;
    return fPainter.get();
}

void WindowPort::Present()
{
    if (!fDrawn || fSurface == nullptr)
        return;
    fDrawn = false;
    // Cairo requires a flush before its pixels are read directly. The stride goes along because a
    // row may take more bytes than its pixels need.
    cairo_surface_flush(fSurface);
    Display::Current().PresentFrame(fId, cairo_image_surface_get_data(fSurface), fBufferWidth,
                                    fBufferHeight, cairo_image_surface_get_stride(fSurface));
}
