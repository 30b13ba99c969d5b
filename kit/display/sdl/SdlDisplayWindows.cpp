// The OS windows: the commands other threads queue for the main thread, which creates,
// changes, raises and destroys the windows and copies the newest frames to them.

#include "kit/display/sdl/SdlDisplay.h"

#include "kit/display/sdl/SdlDisplayX11.h"
#include "kit/display/sdl/SdlX11.h"

#include <SDL.h>

#include <algorithm>

namespace {

window_look LookOf(const DisplayWindowSpec& spec)
{
    return spec.look;
}

} // namespace

bool SdlDisplay::FramesPresented() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (const auto& [id, record] : fWindows) {
        if (record.shown && record.hasFrame && record.presentedSerial != record.frameSerial)
            return false;
    }
    return true;
}

void SdlDisplay::WindowCreated(int32 window, const DisplayWindowSpec&)
{
    Queue(kCreate, window);
}

void SdlDisplay::WindowDestroyed(int32 window)
{
    Queue(kDestroy, window);
}

void SdlDisplay::WindowChanged(int32 window)
{
    Queue(kChange, window);
}

void SdlDisplay::FrameArrived(int32)
{
    Wake();
}

void SdlDisplay::ActivationChanged(int32 window, bool active)
{
    if (active)
        Queue(kRaise, window);
}

void SdlDisplay::Queue(CommandKind kind, int32 window)
{
    {
        std::lock_guard<std::mutex> lock(fCommandMutex);
        fCommands.push_back(Command{kind, window});
    }
    Wake();
}

void SdlDisplay::RunCommands()
{
    std::deque<Command> commands;
    {
        std::lock_guard<std::mutex> lock(fCommandMutex);
        commands.swap(fCommands);
    }
    for (const Command& command : commands) {
        switch (command.kind) {
        case kCreate:
            Create(command.window);
            break;
        case kChange:
            Apply(command.window);
            break;
        case kRaise: {
            auto it = fNatives.find(command.window);
            if (it != fNatives.end() && it->second.shown) {
                Restore(command.window);
                SDL_RaiseWindow(it->second.window);
                WindowRecord record;
                if (Record(command.window, &record) && (record.spec.flags & B_AVOID_FOCUS) == 0) {
                    SDL_SetWindowInputFocus(it->second.window);
                    fChosenActive = command.window;
                    if (fStrayWindow == command.window)
                        fStrayWindow = 0;
                }
            }
            break;
        }
        case kDestroy: {
            auto it = fNatives.find(command.window);
            if (it != fNatives.end()) {
                fBySdlId.erase(SDL_GetWindowID(it->second.window));
                SDL_DestroyWindow(it->second.window);
                fNatives.erase(it);
            }
            break;
        }
        }
    }
}

void SdlDisplay::Create(int32 window)
{
    WindowRecord record;
    if (!Record(window, &record) || fNatives.count(window) != 0)
        return;
    const DisplayWindowSpec& spec = record.spec;
    uint32 flags = SDL_WINDOW_HIDDEN;
    window_look look = LookOf(spec);
    bool borderless = look == B_NO_BORDER_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK;
    bool floating = spec.feel == B_FLOATING_ALL_WINDOW_FEEL ||
                    spec.feel == B_FLOATING_APP_WINDOW_FEEL ||
                    spec.feel == B_FLOATING_SUBSET_WINDOW_FEEL;
    if (borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if ((spec.flags & B_NOT_RESIZABLE) == 0 && !borderless)
        flags |= SDL_WINDOW_RESIZABLE;
    if (floating) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
        // A popup takes no keyboard focus from the desktop, and stands exactly where it is
        // put, which is what a menu needs.
        if (borderless && (spec.flags & B_AVOID_FOCUS) != 0)
            flags |= SDL_WINDOW_POPUP_MENU;
    }
    int width = std::max(1, static_cast<int>(spec.frame.Width()) + 1);
    int height = std::max(1, static_cast<int>(spec.frame.Height()) + 1);
    // A modal window is a modal dialog to the desktop: no minimise or maximise button, and kept
    // with the window it blocks (made its transient when it is shown). X11 takes the window
    // type only as the window is made, and its modal state before it is first shown.
    const bool modal = spec.feel == B_MODAL_APP_WINDOW_FEEL ||
                       spec.feel == B_MODAL_ALL_WINDOW_FEEL ||
                       spec.feel == B_MODAL_SUBSET_WINDOW_FEEL;
    if (modal)
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    SDL_Window* sdlWindow =
        SDL_CreateWindow(spec.title.c_str(), static_cast<int>(spec.frame.left),
                         static_cast<int>(spec.frame.top), width, height, flags);
    if (modal)
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
    if (sdlWindow == nullptr)
        return;
    const uint32 restricted = B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MOVABLE;
    if (!borderless && (spec.flags & restricted) != 0)
        SetDesktopFunctions(sdlWindow, spec.flags);
    if (modal)
        MarkModal(sdlWindow);
    Native& native = fNatives[window];
    native.window = sdlWindow;
    native.title = spec.title;
    native.frame = spec.frame;
    fBySdlId[SDL_GetWindowID(sdlWindow)] = window;
    if (fDesktopFd < 0)
        fDesktopFd = SdlX11ConnectionFd(sdlWindow);
    Apply(window);
}

void SdlDisplay::Apply(int32 window)
{
    auto it = fNatives.find(window);
    WindowRecord record;
    if (it == fNatives.end() || !Record(window, &record))
        return;
    Native& native = it->second;
    ApplyIcon(native, record);
    if (native.title != record.spec.title) {
        SDL_SetWindowTitle(native.window, record.spec.title.c_str());
        native.title = record.spec.title;
    }
    if (record.spec.parent != native.parent) {
        // The owner is set once its OS window exists; until then the next change tries again.
        auto parent = fNatives.find(record.spec.parent);
        if (parent != fNatives.end()) {
            SDL_SetWindowModalFor(native.window, parent->second.window);
            native.parent = record.spec.parent;
        }
    }
    BRect frame = record.spec.frame;
    // A window about to be shown goes to its frame whatever the display believes of it: while
    // hidden it may have been put elsewhere without a word (a window manager letting go of a
    // window leaves it where its border was).
    const bool showing = record.shown && !native.shown;
    if (showing || frame.left != native.frame.left || frame.top != native.frame.top)
        SDL_SetWindowPosition(native.window, static_cast<int>(frame.left),
                              static_cast<int>(frame.top));
    if (showing || frame.Width() != native.frame.Width() || frame.Height() != native.frame.Height())
        SDL_SetWindowSize(native.window, std::max(1, static_cast<int>(frame.Width()) + 1),
                          std::max(1, static_cast<int>(frame.Height()) + 1));
    native.frame = frame;
    if (record.shown != native.shown) {
        if (record.shown)
            SDL_ShowWindow(native.window);
        else
            SDL_HideWindow(native.window);
        native.shown = record.shown;
        native.showPending = record.shown;
        native.placements = record.shown ? 3 : 0;
        if (record.shown)
            // Sized as it is shown, the window's surface is new.
            ShowAgain(window, native);
        else if ((SDL_GetWindowFlags(native.window) & SDL_WINDOW_POPUP_MENU) != 0)
            // A popup (a menu) is not the window manager's: it can be shrunk while hidden.
            ReleaseSurface(native);
    }
}

void SdlDisplay::Restore(int32 window)
{
    auto it = fNatives.find(window);
    if (it == fNatives.end() || !it->second.shown)
        return;
    // A window the desktop minimised is unmapped; raising it alone would do nothing.
    const uint32 flags = SDL_GetWindowFlags(it->second.window);
    if ((flags & SDL_WINDOW_MINIMIZED) != 0)
        SDL_RestoreWindow(it->second.window);
    else if ((flags & SDL_WINDOW_SHOWN) == 0)
        SDL_ShowWindow(it->second.window);
    SetMinimized(window, false);
}

void SdlDisplay::ShowAgain(int32 window, Native& native)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end() ||
            (it->second.hasFrame && it->second.presentedSerial != it->second.frameSerial))
            return;
    }
    // SDL keeps a surface until the window's size changes; then it refuses to update it.
    if (SDL_UpdateWindowSurface(native.window) != 0) {
        DisplayEvent event;
        event.kind = DisplayEvent::kRedrawNeeded;
        Deliver(window, event);
    }
}

void SdlDisplay::ReleaseSurface(Native& native)
{
#if SDL_VERSION_ATLEAST(2, 28, 0)
    SDL_DestroyWindowSurface(native.window);
#else
    // No call drops a surface before SDL 2.28, but a surface asked for is made anew at the
    // window's size. Showing the window gives it its size back.
    SDL_SetWindowSize(native.window, 1, 1);
    SDL_GetWindowSurface(native.window);
#endif
}

void SdlDisplay::PresentFrames()
{
    for (auto& [id, native] : fNatives) {
        if (!native.shown)
            continue;
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(id);
        if (it == fWindows.end() || !it->second.hasFrame ||
            it->second.presentedSerial == it->second.frameSerial)
            continue;
        DisplayFrame& frame = it->second.frame;
        SDL_Surface* target = SDL_GetWindowSurface(native.window);
        if (target == nullptr)
            continue;
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                               frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (source != nullptr) {
            // Frames are opaque; blending would only darken antialiased edges twice.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
            SDL_UpdateWindowSurface(native.window);
        }
        it->second.presentedSerial = it->second.frameSerial;
        it->second.DropFrame();
    }
}

int32 SdlDisplay::WindowForSdl(uint32 sdlWindow) const
{
    auto it = fBySdlId.find(sdlWindow);
    return it == fBySdlId.end() ? 0 : it->second;
}

BPoint SdlDisplay::ScreenToWindow(int32 window, BPoint screenPoint) const
{
    return screenPoint - WindowFrame(window).LeftTop();
}
