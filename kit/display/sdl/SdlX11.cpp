// Xlib's default error handler prints the error and ends the process. An error about one of
// our own windows that the desktop has just let go (a request that raced its destruction) is
// no reason to lose the user's work, so it is logged and the program goes on.

#include "kit/display/sdl/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

#if defined(KIT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

int LogXError(Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char request[32];
    std::snprintf(request, sizeof request, "%d", error->request_code);
    char requestName[160] = "";
    XGetErrorDatabaseText(display, "XRequest", request, request, requestName, sizeof requestName);
    std::fprintf(stderr, "X error (ignored): %s, request %s (%d.%d), resource 0x%lx\n", text,
                 requestName, error->request_code, error->minor_code, error->resourceid);
    std::fflush(stderr);
    return 0;
}

} // namespace

void SdlX11CatchErrors()
{
    XSetErrorHandler(LogXError);
}

int SdlX11ConnectionFd(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

#else

void SdlX11CatchErrors() {}

int SdlX11ConnectionFd(SDL_Window*)
{
    return -1;
}

#endif
