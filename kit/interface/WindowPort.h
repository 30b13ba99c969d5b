#pragma once

#include "kit/app/TypeConstants.h"
#include "kit/display/DisplayClient.h"
#include "kit/display/DisplayScale.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <memory>
#include <mutex>

class BWindow;
class Painter;
struct DisplayWindowSpec;
typedef struct _cairo_surface cairo_surface_t;

// Kit-internal message codes a window sends itself.
enum : uint32 {
    // Draw the pending invalid area.
    kWindowUpdateMessage = FourCharCode("_VUP"),
    // Present what another thread drew into the window while holding its lock.
    kWindowFlushMessage = FourCharCode("_VFL"),
    // Draw the whole window again: the display lost what it showed.
    kWindowRedrawMessage = FourCharCode("_VRD"),
};

// A window's side of the display: its window there, the events from it turned into messages,
// and the back buffer its views draw into, handed to the display as finished frames.
//
// The window's frame, its views and the positions of its events are in units; the display's
// window and the back buffer are in the display's pixels, Scale() to a unit, and the painter
// draws at that scale. The port converts everything that crosses, so nothing above it sees a
// pixel of the display.
//
// The back buffer and its painter belong to whichever thread holds the window's lock; the
// frame rectangle is shared with other threads and has a mutex of its own.
class WindowPort : public DisplayClient {
public:
    WindowPort(BWindow* window, const DisplayWindowSpec& spec);
    ~WindowPort() override;

    int32 Id() const { return fId; }
    // The window's id on the display, or 0. The window serves only as a key, so that a
    // pointer to a window that has gone gives 0 instead of a read of freed memory.
    static int32 DisplayIdOf(const BWindow* window);
    // The port of a window, or nullptr when it has none.
    static WindowPort* Of(const BWindow* window);

    void DisplayEventArrived(const DisplayEvent& event) override;

    BRect Frame() const;
    void SetFrame(BRect frame);
    // Moves and resizes the display's window to the frame (units).
    void ShowFrame(BRect frame);
    // The display's pixels a unit, fixed when the window was made.
    const DisplayScale& Scale() const { return fScale; }
    // A point of the display's screen (its pixels) in the program's screen units, measured
    // from this window so that it falls in the same unit as an event there would.
    BPoint ScreenFromDisplay(BPoint displayPoint) const;

    // Makes the back buffer match the frame's size; its content is then undefined until
    // drawn.
    void ResizeBuffer();
    // The painter for the back buffer, marking it drawn; nullptr when the buffer could not be
    // made.
    Painter* DrawingPainter();
    // While a painter is set here, the window's views draw through it instead of the back
    // buffer; nullptr sends them back. Used to draw a view into a file. Call it with the
    // window locked.
    void RedirectDrawing(Painter* painter) { fRedirect = painter; }
    bool IsRedirected() const { return fRedirect != nullptr; }
    // Hands the back buffer to the display if anything was drawn since the last time.
    void Present();
    // Gives up the back buffer, and whatever was drawn into it and not presented; the next
    // drawing makes a new one.
    void FreeBuffer();

private:
    BWindow* fWindow;
    DisplayScale fScale;
    int32 fId;
    mutable std::mutex fFrameMutex;
    BRect fFrame;
    cairo_surface_t* fSurface;
    std::unique_ptr<Painter> fPainter;
    Painter* fRedirect = nullptr;
    int32 fBufferWidth;
    int32 fBufferHeight;
    bool fDrawn;
};
