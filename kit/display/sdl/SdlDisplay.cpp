// Setting up SDL's video, and the pump that the main thread runs: it applies what other
// threads asked for, takes in SDL's events and presents the newest frames. Windows, events,
// keys and the clipboard each have a file of their own.

#include "SdlDisplay.h"

#include "SdlDisplayKeys.h"
#include "SdlDisplayScale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
    uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<uint32>(-1)) {
        SDL_Quit();
        return nullptr;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    BRect screen(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
    SdlDisplay* display = new SdlDisplay(screen, wakeEvent);
    // VORDANE_SCALE, which the display read as it was made, goes before the desktop's choice.
    float factor = 1;
    if (!DisplayScale::FromEnvironment(&factor))
        display->SetScale(DesktopScale());
    return display;
}

SdlDisplay::SdlDisplay(BRect screen, uint32 wakeEvent)
    : Display(false), fScreen(screen), fWakeEvent(wakeEvent)
{
}

SdlDisplay::~SdlDisplay()
{
    for (auto& [id, native] : fNatives) {
        if (native.window != nullptr)
            SDL_DestroyWindow(native.window);
    }
    SDL_Quit();
}

void SdlDisplay::Wake()
{
    if (fWakePending.exchange(true))
        return;
    SDL_Event event;
    SDL_zero(event);
    event.type = fWakeEvent;
    // SDL's event queue is thread-safe; this is the one SDL call made from any thread.
    SDL_PushEvent(&event);
}

void SdlDisplay::Pump(bigtime_t maxWait)
{
    RunCommands();
    ServeClipboard();
    bool busy;
    {
        std::lock_guard<std::mutex> lock(fInputMutex);
        busy = fButtons != 0;
    }
    if (fMouseWanted.exchange(false))
        RefreshMouse();

    // While a button is held the pointer is followed closely, for loops that poll GetMouse.
    bigtime_t wait = busy ? std::min<bigtime_t>(maxWait, 10000) : maxWait;
    int waitMs = static_cast<int>(std::min<bigtime_t>(wait / 1000, 1000000));
    SDL_Event event;
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        Handle(event);
        have = SDL_PollEvent(&event) != 0;
    }
    FlushMotion();
    fModifiers.store(ModifiersFrom(SDL_GetModState()));
    RunCommands();
    ServeClipboard();
    PresentFrames();
}
