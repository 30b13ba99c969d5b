// The Motif window manager hints, which every X11 window manager in use reads for the buttons
// and functions of a window's frame: SDL only ever asks for a border or none.

#include "kit/display/sdl/SdlDisplayX11.h"

#include "kit/interface/InterfaceDefs.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(KIT_HAVE_X11)
#define VORDANE_X11_HINTS 1
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#if defined(VORDANE_X11_HINTS)
namespace {

// The hints' fields and bits, as the Motif toolkit defined them.
enum : unsigned long {
    kHintFunctions = 1 << 0,
    kHintDecorations = 1 << 1,
    kFunctionResize = 1 << 1,
    kFunctionMove = 1 << 2,
    kFunctionMinimize = 1 << 3,
    kFunctionMaximize = 1 << 4,
    kFunctionClose = 1 << 5,
    kDecorBorder = 1 << 1,
    kDecorResizeHandle = 1 << 2,
    kDecorTitle = 1 << 3,
    kDecorMenu = 1 << 4,
    kDecorMinimize = 1 << 5,
    kDecorMaximize = 1 << 6,
};

} // namespace
#endif

void SetDesktopFunctions(SDL_Window* window, uint32 flags)
{
#if defined(VORDANE_X11_HINTS)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    const bool resizable = (flags & B_NOT_RESIZABLE) == 0;
    unsigned long functions = 0;
    unsigned long decorations = kDecorBorder | kDecorTitle | kDecorMenu;
    if (resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandle;
    }
    if ((flags & B_NOT_MOVABLE) == 0)
        functions |= kFunctionMove;
    if ((flags & B_NOT_MINIMIZABLE) == 0) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    if ((flags & B_NOT_ZOOMABLE) == 0 && resizable) {
        functions |= kFunctionMaximize;
        decorations |= kDecorMaximize;
    }
    if ((flags & B_NOT_CLOSABLE) == 0)
        functions |= kFunctionClose;
    // Five longs: flags, functions, decorations, input mode, status.
    long hints[5] = {static_cast<long>(kHintFunctions | kHintDecorations),
                     static_cast<long>(functions), static_cast<long>(decorations), 0, 0};
    ::Display* display = info.info.x11.display;
    Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, info.info.x11.window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
#else
    (void)window;
    (void)flags;
#endif
}

void MarkModal(SDL_Window* window)
{
#if defined(VORDANE_X11_HINTS)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Display* display = info.info.x11.display;
    // Before the window is mapped its state is its own property to set; the desktop reads it
    // as it maps the window.
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&modal), 1);
    XFlush(display);
#else
    (void)window;
#endif
}
