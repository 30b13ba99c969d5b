// Setting up SDL's video, and the pump that the main thread runs: it applies what other
// threads asked for, takes in SDL's events and presents the newest frames. Windows, events,
// keys and the clipboard each have a file of their own.

#include "kit/display/sdl/SdlDisplay.h"

#include "kit/display/sdl/SdlDisplayKeys.h"
#include "kit/display/sdl/SdlDisplayScale.h"
#include "kit/display/sdl/SdlX11.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SdlDisplay* SdlDisplay::Open()
{
    // The kit's own loop decides when the program ends; SDL should neither quit on the last
    // window's close nor take over the terminal's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Frames are copied to the windows' own surfaces. An accelerated surface would make SDL
    // make each OS window anew, as an OpenGL one, the first time a frame is shown on it: the
    // desktop then maps the window a second time, placing it and giving it the focus again,
    // and the window loses the type and the owner it was made with.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#if defined(__linux__)
    // Without an X or Wayland server there is nothing to show windows on, and probing SDL's
    // drivers then only prints complaints. SDL_VIDEODRIVER still lets a console user choose.
    auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"))
        return nullptr;
#endif
    SdlX11CatchErrors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers open no screen anyone could see; the headless display serves better.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0 || SDL_GetNumVideoDisplays() < 1) {
        SDL_Quit();
        return nullptr;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        SDL_Quit();
        return nullptr;
    }
    int wake[2];
    if (pipe(wake) != 0) {
        SDL_Quit();
        return nullptr;
    }
    for (int fd : wake) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    BRect screen(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
    SdlDisplay* display = new SdlDisplay(screen, wake[0], wake[1]);
    // VORDANE_SCALE, which the display read as it was made, goes before the desktop's choice.
    float factor = 1;
    if (!DisplayScale::FromEnvironment(&factor))
        display->SetScale(DesktopScale());
    return display;
}

SdlDisplay::SdlDisplay(BRect screen, int wakeRead, int wakeWrite)
    : Display(false), fScreen(screen), fWakeRead(wakeRead), fWakeWrite(wakeWrite)
{
}

SdlDisplay::~SdlDisplay()
{
    for (auto& [id, native] : fNatives) {
        if (native.window != nullptr)
            SDL_DestroyWindow(native.window);
    }
    SDL_Quit();
    close(fWakeRead);
    close(fWakeWrite);
}

void SdlDisplay::Wake()
{
    if (fWakePending.exchange(true))
        return;
    const char byte = 1;
    // A full pipe already holds a wake; nothing more is needed.
    [[maybe_unused]] ssize_t written = write(fWakeWrite, &byte, 1);
}

void SdlDisplay::TakeWakes()
{
    char bytes[64];
    while (read(fWakeRead, bytes, sizeof bytes) > 0) {
    }
    fWakePending.store(false);
}

void SdlDisplay::WaitForEvents(int waitMs)
{
    // Xlib reads events into its own queue whenever it reads a reply, so the connection's
    // descriptor says nothing of those: SDL takes them in first, and only then is it safe to
    // sleep on the descriptor.
    SDL_PumpEvents();
    if (waitMs <= 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    pollfd fds[2] = {{fWakeRead, POLLIN, 0}, {fDesktopFd, POLLIN, 0}};
    nfds_t count = 1;
    if (fDesktopFd >= 0)
        count = 2;
    else
        // With no descriptor to watch (no window yet, or a desktop other than X11), SDL is
        // asked again soon.
        waitMs = std::min(waitMs, 10);
    poll(fds, count, waitMs);
}

void SdlDisplay::Pump(bigtime_t maxWait)
{
    TakeWakes();
    RunCommands();
    ServeClipboard();
    // A window just shown is already mapped (SDL waits for that), and its first frame is
    // usually ready: show it now. Waiting for the desktop's events first would keep the window
    // black while the pump waits and while it puts back windows the window manager placed
    // elsewhere, which SDL does by waiting, 10 ms at a time, until the move has happened.
    PresentFrames();
    bool busy;
    {
        std::lock_guard<std::mutex> lock(fInputMutex);
        busy = fButtons != 0;
    }
    if (fMouseWanted.exchange(false))
        RefreshMouse();

    // While a button is held the pointer is followed closely, for loops that poll GetMouse.
    bigtime_t wait = busy ? std::min<bigtime_t>(maxWait, 10000) : maxWait;
    // A focus waiting to be handed back is looked at again soon.
    if (fFocusBackPending)
        wait = std::min<bigtime_t>(wait, kFocusBackDelay * 1000 / 4);
    int waitMs = static_cast<int>(std::min<bigtime_t>(wait / 1000, 1000000));
    WaitForEvents(waitMs);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event);
    FlushMotion();
    HandFocusBack();
    fModifiers.store(ModifiersFrom(SDL_GetModState()));
    RunCommands();
    ServeClipboard();
    PresentFrames();
}
