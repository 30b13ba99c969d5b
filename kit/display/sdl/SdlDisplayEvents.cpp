// SDL's pointer, window and drop events turned into DisplayEvents for the windows, and the
// pointer's state that GetMouse reads.

#include "kit/display/sdl/SdlDisplay.h"

#include "kit/display/sdl/SdlDisplayKeys.h"

#include <SDL.h>

#include <chrono>

namespace {

uint32 ButtonsFrom(uint32 sdlButtons)
{
    uint32 result = 0;
    if (sdlButtons & SDL_BUTTON_LMASK)
        result |= B_PRIMARY_MOUSE_BUTTON;
    if (sdlButtons & SDL_BUTTON_RMASK)
        result |= B_SECONDARY_MOUSE_BUTTON;
    if (sdlButtons & SDL_BUTTON_MMASK)
        result |= B_TERTIARY_MOUSE_BUTTON;
    if (sdlButtons & SDL_BUTTON_X1MASK)
        result |= B_MOUSE_BUTTON(4);
    if (sdlButtons & SDL_BUTTON_X2MASK)
        result |= B_MOUSE_BUTTON(5);
    return result;
}

uint32 ButtonBit(uint8 sdlButton)
{
    return ButtonsFrom(SDL_BUTTON(sdlButton));
}

} // namespace

void SdlDisplay::GetMouse(BPoint* screenWhere, uint32* buttons) const
{
    {
        std::lock_guard<std::mutex> lock(fInputMutex);
        if (screenWhere != nullptr)
            *screenWhere = fMouse;
        if (buttons != nullptr)
            *buttons = fButtons;
    }
    // The pointer may be outside every window, where no events tell of it; ask the pump to
    // read its position from the desktop for the next call.
    if (!fMouseWanted.exchange(true))
        const_cast<SdlDisplay*>(this)->Wake();
}

void SdlDisplay::WaitForMouse(uint64_t* seen, bigtime_t timeout) const
{
    std::unique_lock<std::mutex> lock(fInputMutex);
    if (*seen != 0 && *seen == fMouseSerial && timeout > 0) {
        lock.unlock();
        // Outside every window no events tell of the pointer: the pump asks the desktop.
        if (!fMouseWanted.exchange(true))
            const_cast<SdlDisplay*>(this)->Wake();
        lock.lock();
        const uint64_t before = *seen;
        fMouseChanged.wait_for(lock, std::chrono::microseconds(timeout),
                               [&] { return fMouseSerial != before; });
    }
    *seen = fMouseSerial;
}

void SdlDisplay::SetMouse(BPoint screen, uint32 buttons)
{
    {
        std::lock_guard<std::mutex> lock(fInputMutex);
        if (screen == fMouse && buttons == fButtons)
            return;
        fMouse = screen;
        fButtons = buttons;
        ++fMouseSerial;
    }
    fMouseChanged.notify_all();
}

void SdlDisplay::RefreshMouse()
{
    // Over a window of the program, or with a button pressed in one, the events say where the
    // pointer is, and they are never older than what the desktop answers.
    if (fPressedHere != 0 || SDL_GetMouseFocus() != nullptr)
        return;
    int x = 0;
    int y = 0;
    uint32 sdlButtons = SDL_GetGlobalMouseState(&x, &y);
    SetMouse(BPoint(x, y), ButtonsFrom(sdlButtons));
}

void SdlDisplay::Handle(const SDL_Event& event)
{
    if (event.type != SDL_MOUSEMOTION)
        FlushMotion();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    case SDL_MOUSEMOTION: {
        int32 window = WindowForSdl(event.motion.windowID);
        BPoint screen = WindowFrame(window).LeftTop() + BPoint(event.motion.x, event.motion.y);
        SetMouse(screen, ButtonsFrom(event.motion.state));
        if (window == 0)
            break;
        // Only the newest position of a burst matters.
        if (fHaveMotion && fMotionWindow != window)
            FlushMotion();
        fHaveMotion = true;
        fMotionWindow = window;
        fMotion = DisplayEvent();
        fMotion.kind = DisplayEvent::kMouseMoved;
        fMotion.where = BPoint(event.motion.x, event.motion.y);
        fMotion.buttons = ButtonsFrom(event.motion.state);
        fMotion.modifiers = ModifiersFrom(SDL_GetModState());
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int32 window = WindowForSdl(event.button.windowID);
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint32 buttons;
        BPoint screen;
        {
            std::lock_guard<std::mutex> lock(fInputMutex);
            buttons = fButtons;
            screen = fMouse;
        }
        const uint32 bit = ButtonBit(event.button.button);
        if (down)
            buttons |= bit;
        else
            buttons &= ~bit;
        if (window != 0) {
            screen = WindowFrame(window).LeftTop() + BPoint(event.button.x, event.button.y);
            if (down)
                fPressedHere |= bit;
        }
        if (!down)
            fPressedHere &= ~bit;
        SetMouse(screen, buttons);
        if (window == 0)
            break;
        DisplayEvent out;
        out.kind = down ? DisplayEvent::kMouseDown : DisplayEvent::kMouseUp;
        out.where = BPoint(event.button.x, event.button.y);
        out.buttons = buttons;
        out.clicks = event.button.clicks;
        out.modifiers = ModifiersFrom(SDL_GetModState());
        Deliver(window, out);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int32 window = WindowForSdl(event.wheel.windowID);
        if (window == 0)
            break;
        DisplayEvent out;
        out.kind = DisplayEvent::kMouseWheel;
        BPoint mouse;
        GetMouse(&mouse, &out.buttons);
        out.where = ScreenToWindow(window, mouse);
        float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        out.wheelX = event.wheel.preciseX * direction;
        // SDL counts up as positive; the kit counts down.
        out.wheelY = -event.wheel.preciseY * direction;
        out.modifiers = ModifiersFrom(SDL_GetModState());
        Deliver(window, out);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        fModifiers.store(ModifiersFrom(SDL_GetModState()));
        HandleKey(event);
        break;
    case SDL_TEXTINPUT:
        HandleText(event);
        break;
    case SDL_DROPBEGIN:
        fDropped.clear();
        fDropWindow = WindowForSdl(event.drop.windowID);
        break;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr) {
            fDropped.push_back(event.drop.file);
            if (fDropWindow == 0)
                fDropWindow = WindowForSdl(event.drop.windowID);
            SDL_free(event.drop.file);
        }
        break;
    case SDL_DROPCOMPLETE: {
        int32 window = fDropWindow != 0 ? fDropWindow : WindowForSdl(event.drop.windowID);
        if (window != 0 && !fDropped.empty()) {
            DisplayEvent out;
            out.kind = DisplayEvent::kFilesDropped;
            out.paths = fDropped;
            Deliver(window, out);
        }
        fDropped.clear();
        fDropWindow = 0;
        break;
    }
    default:
        break;
    }
}

void SdlDisplay::HandleWindowEvent(const SDL_Event& event)
{
    int32 window = WindowForSdl(event.window.windowID);
    if (window == 0)
        return;
    auto native = fNatives.find(window);
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        HandleFrameEvent(event, window, native->second);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        if (native->second.showPending) {
            // The program's own show. Taken for a map of the desktop's accord, it would hand
            // back to the window activated before a focus that the user gives the new window
            // with a click soon after it appears.
            native->second.showPending = false;
            break;
        }
        // The desktop mapped the window (again): the window manager places it now.
        if (native->second.shown) {
            native->second.placements = 3;
            WindowRecord record;
            if (window != fChosenActive && Record(window, &record) &&
                (record.spec.flags & B_AVOID_FOCUS) == 0) {
                fStrayWindow = window;
                fStrayMapTicks = SDL_GetTicks();
            }
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED: {
        SetMinimized(window, true);
        // Some window managers offer a minimise button whatever a window asks for; a window
        // that may not be minimised (an alert, which would leave the windows it blocks with
        // no way back) comes straight back.
        WindowRecord record;
        if (Record(window, &record) && (record.spec.flags & B_NOT_MINIMIZABLE) != 0)
            ActivateWindow(window);
        break;
    }
    case SDL_WINDOWEVENT_RESTORED:
        SetMinimized(window, false);
        break;
    case SDL_WINDOWEVENT_EXPOSED: {
        // Once the window has been seen, its place is the user's to change.
        native->second.placements = 0;
        ShowAgain(window, native->second);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        HandleFocusGained(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (ActiveWindow() == window)
            SetActive(0);
        break;
    case SDL_WINDOWEVENT_LEAVE: {
        // Views of the window hear that the pointer has gone.
        DisplayEvent out;
        out.kind = DisplayEvent::kMouseMoved;
        BPoint mouse;
        RefreshMouse();
        GetMouse(&mouse, &out.buttons);
        out.where = ScreenToWindow(window, mouse);
        BRect frame = WindowFrame(window);
        BRect bounds(0, 0, frame.Width(), frame.Height());
        if (bounds.Contains(out.where))
            out.where = BPoint(-1, -1);
        out.modifiers = Modifiers();
        Deliver(window, out);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        if (!IsModalBlocked(window)) {
            DisplayEvent out;
            out.kind = DisplayEvent::kCloseRequested;
            Deliver(window, out);
        }
        break;
    default:
        break;
    }
}

void SdlDisplay::HandleFrameEvent(const SDL_Event& event, int32 window, Native& native)
{
    // A hidden window cannot be moved by the user; what is reported of it then is the window
    // manager letting go of it, and showing it puts it back at its frame anyway.
    if (!native.shown)
        return;
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    SDL_GetWindowPosition(native.window, &x, &y);
    SDL_GetWindowSize(native.window, &width, &height);
    BRect wanted = native.frame;
    WindowRecord record;
    const bool movable = Record(window, &record) && (record.spec.flags & B_NOT_MOVABLE) == 0;
    const bool misplaced = x != static_cast<int>(wanted.left) || y != static_cast<int>(wanted.top);
    if (native.placements > 0 && !misplaced)
        native.placements = 0;
    if (misplaced && (native.placements > 0 || !movable)) {
        // The window manager placing a window beside its frame as it maps it, or moving one
        // that the user cannot move (a menu): back to the frame.
        if (event.window.event == SDL_WINDOWEVENT_MOVED) {
            if (native.placements > 0)
                native.placements--;
            SDL_SetWindowPosition(native.window, static_cast<int>(wanted.left),
                                  static_cast<int>(wanted.top));
            return;
        }
        // The move back is on its way; only the size is news.
        x = static_cast<int>(wanted.left);
        y = static_cast<int>(wanted.top);
    }
    BRect frame(x, y, x + width - 1, y + height - 1);
    native.frame = frame;
    FrameChangedByUser(window, frame);
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        ShowAgain(window, native);
}

void SdlDisplay::HandleFocusGained(int32 window)
{
    // The desktop knows nothing of modal windows and raises whatever the user clicks, title
    // bar included. A window that a modal one blocks hands the focus and the top of the stack
    // straight back to it, bringing it back if the desktop minimised it, so the modal window
    // is never hidden behind the windows it blocks.
    const int32 modal = IsModalBlocked(window) ? TopModalWindow() : 0;
    if (modal != 0) {
        ActivateWindow(modal);
        return;
    }
    // A focus that the window manager gives the window it has just mapped, when the program
    // did not activate that window, with no button held (no click chose it), goes back to the
    // chosen window. Only that window's focus is handed back, and only a little later: the
    // program's own activation of a window it has just shown may still be on its way (the
    // window thread shows, then activates), and then the window keeps the focus.
    const bool afterStrayMap = fStrayWindow != 0 && window == fStrayWindow &&
                               !SDL_TICKS_PASSED(SDL_GetTicks(), fStrayMapTicks + 1000);
    if (afterStrayMap && window != fChosenActive &&
        SDL_GetGlobalMouseState(nullptr, nullptr) == 0) {
        fFocusBackTicks = SDL_GetTicks() + kFocusBackDelay;
        fFocusBackPending = true;
        return;
    }
    fChosenActive = window;
    SetActive(window);
}

void SdlDisplay::HandFocusBack()
{
    if (!fFocusBackPending || !SDL_TICKS_PASSED(SDL_GetTicks(), fFocusBackTicks))
        return;
    fFocusBackPending = false;
    // The program activated the mapped window meanwhile: it keeps the focus.
    if (fStrayWindow == 0)
        return;
    fStrayWindow = 0;
    WindowRecord chosen;
    if (Record(fChosenActive, &chosen) && chosen.shown && !chosen.minimized)
        ActivateWindow(fChosenActive);
}

void SdlDisplay::FlushMotion()
{
    if (!fHaveMotion)
        return;
    fHaveMotion = false;
    Deliver(fMotionWindow, fMotion);
}
