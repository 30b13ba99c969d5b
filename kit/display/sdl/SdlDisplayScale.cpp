// The desktop's scale. X11 desktops publish it as Xft.dpi in the X resource database (the
// RESOURCE_MANAGER property of the root window), where the desktop's settings daemon or the
// user's ~/.Xresources put it; toolkits read it there, and the window manager's titles follow
// it. SDL's own DPI is the monitor's physical density as the server reports it, which is often
// invented, and not what the user chose, so it is not used.

#include "kit/display/sdl/SdlDisplayScale.h"

#include "kit/display/DisplayScale.h"

#include <SDL.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORDANE_HAVE_X11)
#include <X11/Xlib.h>
#endif

float DesktopScale()
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORDANE_HAVE_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return 1;
    // The same server SDL opened: SDL offers its connection only through a window, and there
    // is none yet. The property is read once, at start.
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    double dpi = 0;
    bool found = DisplayScale::DpiFromResources(XResourceManagerString(display), &dpi);
    XCloseDisplay(display);
    return found ? DisplayScale::FromDpi(dpi) : 1;
#else
    return 1;
#endif
}
