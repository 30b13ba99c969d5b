#include "SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

bool IsMainThread()
{
    return std::this_thread::get_id() == kMainThread;
}

uint32 ModifiersFrom(SDL_Keymod mod)
{
    uint32 result = 0;
    if (mod & KMOD_LSHIFT)
        result |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
    if (mod & KMOD_RSHIFT)
        result |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
    if (mod & KMOD_LALT)
        result |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
    if (mod & KMOD_RALT)
        result |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
#ifdef __APPLE__
    // Cmd is the shortcut key; Ctrl is Control only.
    if (mod & KMOD_LGUI)
        result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
    if (mod & KMOD_RGUI)
        result |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
    if (mod & KMOD_LCTRL)
        result |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    if (mod & KMOD_RCTRL)
        result |= B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
#else
    // Ctrl is the shortcut key, and still the control key; the Windows key is the menu key.
    if (mod & KMOD_LCTRL)
        result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    if (mod & KMOD_RCTRL)
        result |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY | B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
    if (mod & KMOD_GUI)
        result |= B_MENU_KEY;
#endif
    if (mod & KMOD_CAPS)
        result |= B_CAPS_LOCK;
    if (mod & KMOD_NUM)
        result |= B_NUM_LOCK;
    return result;
}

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

// The byte a key that types no character sends, or 0 for keys that type text.
int32 SpecialByte(SDL_Keycode key)
{
    switch (key) {
        case SDLK_LEFT: return B_LEFT_ARROW;
        case SDLK_RIGHT: return B_RIGHT_ARROW;
        case SDLK_UP: return B_UP_ARROW;
        case SDLK_DOWN: return B_DOWN_ARROW;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return B_ENTER;
        case SDLK_BACKSPACE: return B_BACKSPACE;
        case SDLK_DELETE: return B_DELETE;
        case SDLK_TAB: return B_TAB;
        case SDLK_ESCAPE: return B_ESCAPE;
        case SDLK_HOME: return B_HOME;
        case SDLK_END: return B_END;
        case SDLK_PAGEUP: return B_PAGE_UP;
        case SDLK_PAGEDOWN: return B_PAGE_DOWN;
        case SDLK_INSERT: return B_INSERT;
        default:
            if ((key >= SDLK_F1 && key <= SDLK_F12) || key == SDLK_PRINTSCREEN ||
                key == SDLK_SCROLLLOCK || key == SDLK_PAUSE)
                return B_FUNCTION_KEY;
            return 0;
    }
}

window_look LookOf(const DisplayWindowSpec& spec)
{
    return spec.look;
}

} // namespace

SdlDisplay* SdlDisplay::Open()
{
    // The kit's own loop decides when the program ends; SDL should neither quit on the last
    // window's close nor take over the terminal's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
    return new SdlDisplay(screen, wakeEvent);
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

bool SdlDisplay::FramesPresented() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (const auto& [id, record] : fWindows) {
        if (record.shown && record.hasFrame && record.presentedSerial != record.frameSerial)
            return false;
    }
    return true;
}

uint32 SdlDisplay::Modifiers() const
{
    return fModifiers.load();
}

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

std::string SdlDisplay::ClipboardText()
{
    if (IsMainThread()) {
        ServeClipboard();
        std::lock_guard<std::mutex> lock(fClipboardMutex);
        return fClipboard;
    }
    std::unique_lock<std::mutex> lock(fClipboardMutex);
    uint64_t request = ++fClipboardRequests;
    lock.unlock();
    Wake();
    lock.lock();
    // The main thread may be busy, or not pumping at all; then the last text known will do.
    fClipboardServed.wait_for(lock, std::chrono::seconds(1),
                              [&] { return fClipboardAnswers >= request; });
    return fClipboard;
}

void SdlDisplay::SetClipboardText(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(fClipboardMutex);
        fClipboard = text;
        fClipboardToSet = true;
    }
    if (IsMainThread())
        ServeClipboard();
    else
        Wake();
}

void SdlDisplay::ServeClipboard()
{
    std::unique_lock<std::mutex> lock(fClipboardMutex);
    if (fClipboardToSet) {
        fClipboardToSet = false;
        std::string text = fClipboard;
        lock.unlock();
        SDL_SetClipboardText(text.c_str());
        lock.lock();
    }
    if (fClipboardAnswers < fClipboardRequests || IsMainThread()) {
        uint64_t answering = fClipboardRequests;
        lock.unlock();
        std::string text;
        if (SDL_HasClipboardText()) {
            char* sdlText = SDL_GetClipboardText();
            if (sdlText != nullptr) {
                text = sdlText;
                SDL_free(sdlText);
            }
        }
        lock.lock();
        if (!fClipboardToSet)
            fClipboard = text;
        fClipboardAnswers = answering;
        fClipboardServed.notify_all();
    }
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
                    SDL_RaiseWindow(it->second.window);
                    WindowRecord record;
                    if (Record(command.window, &record) &&
                        (record.spec.flags & B_AVOID_FOCUS) == 0)
                        SDL_SetWindowInputFocus(it->second.window);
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
    SDL_Window* sdlWindow =
        SDL_CreateWindow(spec.title.c_str(), static_cast<int>(spec.frame.left),
                         static_cast<int>(spec.frame.top), width, height, flags);
    if (sdlWindow == nullptr)
        return;
    Native& native = fNatives[window];
    native.window = sdlWindow;
    native.title = spec.title;
    native.frame = spec.frame;
    fBySdlId[SDL_GetWindowID(sdlWindow)] = window;
    Apply(window);
}

void SdlDisplay::Apply(int32 window)
{
    auto it = fNatives.find(window);
    WindowRecord record;
    if (it == fNatives.end() || !Record(window, &record))
        return;
    Native& native = it->second;
    if (native.title != record.spec.title) {
        SDL_SetWindowTitle(native.window, record.spec.title.c_str());
        native.title = record.spec.title;
    }
    BRect frame = record.spec.frame;
    if (frame.left != native.frame.left || frame.top != native.frame.top)
        SDL_SetWindowPosition(native.window, static_cast<int>(frame.left),
                              static_cast<int>(frame.top));
    if (frame.Width() != native.frame.Width() || frame.Height() != native.frame.Height())
        SDL_SetWindowSize(native.window, std::max(1, static_cast<int>(frame.Width()) + 1),
                          std::max(1, static_cast<int>(frame.Height()) + 1));
    native.frame = frame;
    if (record.shown != native.shown) {
        if (record.shown)
            SDL_ShowWindow(native.window);
        else
            SDL_HideWindow(native.window);
        native.shown = record.shown;
        native.placements = record.shown ? 3 : 0;
        if (record.shown) {
            // The window's surface is new: show the last frame on it.
            std::lock_guard<std::mutex> lock(fMutex);
            auto rec = fWindows.find(window);
            if (rec != fWindows.end())
                rec->second.presentedSerial = 0;
        }
    }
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
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            frame.pixels.data(), frame.width, frame.height, 32, frame.width * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (source != nullptr) {
            // Frames are opaque; blending would only darken antialiased edges twice.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
            SDL_UpdateWindowSurface(native.window);
        }
        it->second.presentedSerial = it->second.frameSerial;
    }
}

void SdlDisplay::RefreshMouse()
{
    int x = 0;
    int y = 0;
    uint32 sdlButtons = SDL_GetGlobalMouseState(&x, &y);
    std::lock_guard<std::mutex> lock(fInputMutex);
    fMouse = BPoint(x, y);
    fButtons = ButtonsFrom(sdlButtons);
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
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0
                           : SDL_PollEvent(&event) != 0;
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

void SdlDisplay::Handle(const SDL_Event& event)
{
    if (event.type == fWakeEvent) {
        fWakePending.store(false);
        return;
    }
    if (event.type != SDL_MOUSEMOTION)
        FlushMotion();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_MOUSEMOTION: {
            int32 window = WindowForSdl(event.motion.windowID);
            BPoint screen = WindowFrame(window).LeftTop() + BPoint(event.motion.x, event.motion.y);
            {
                std::lock_guard<std::mutex> lock(fInputMutex);
                fMouse = screen;
                fButtons = ButtonsFrom(event.motion.state);
            }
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
            {
                std::lock_guard<std::mutex> lock(fInputMutex);
                if (down)
                    fButtons |= ButtonBit(event.button.button);
                else
                    fButtons &= ~ButtonBit(event.button.button);
                buttons = fButtons;
                if (window != 0)
                    fMouse = WindowFrame(window).LeftTop() +
                             BPoint(event.button.x, event.button.y);
            }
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
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int x = 0;
            int y = 0;
            int width = 1;
            int height = 1;
            SDL_GetWindowPosition(native->second.window, &x, &y);
            SDL_GetWindowSize(native->second.window, &width, &height);
            BRect wanted = native->second.frame;
            if (native->second.placements > 0) {
                if (x == static_cast<int>(wanted.left) && y == static_cast<int>(wanted.top)) {
                    native->second.placements = 0;
                } else if (event.window.event == SDL_WINDOWEVENT_MOVED) {
                    native->second.placements--;
                    SDL_SetWindowPosition(native->second.window, static_cast<int>(wanted.left),
                                          static_cast<int>(wanted.top));
                    break;
                } else {
                    // The move back is on its way; only the size is news.
                    x = static_cast<int>(wanted.left);
                    y = static_cast<int>(wanted.top);
                }
            }
            BRect frame(x, y, x + width - 1, y + height - 1);
            native->second.frame = frame;
            FrameChangedByUser(window, frame);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                std::lock_guard<std::mutex> lock(fMutex);
                auto it = fWindows.find(window);
                if (it != fWindows.end())
                    it->second.presentedSerial = 0;
            }
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: {
            std::lock_guard<std::mutex> lock(fMutex);
            auto it = fWindows.find(window);
            if (it != fWindows.end())
                it->second.presentedSerial = 0;
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            // The desktop knows nothing of modal windows and raises whatever the user clicks,
            // title bar included. A window that a modal one blocks hands the focus and the top
            // of the stack straight back to it, so the modal window is never hidden behind
            // the windows it blocks.
            const int32 modal = IsModalBlocked(window) ? TopModalWindow() : 0;
            if (modal != 0)
                ActivateWindow(modal);
            else
                SetActive(window);
            break;
        }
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

void SdlDisplay::FlushMotion()
{
    if (!fHaveMotion)
        return;
    fHaveMotion = false;
    Deliver(fMotionWindow, fMotion);
}

void SdlDisplay::SendKey(int32 window, bool down, const char* bytes, int32 numBytes, int32 key,
                         int32 rawChar)
{
    DisplayEvent out;
    out.kind = down ? DisplayEvent::kKeyDown : DisplayEvent::kKeyUp;
    out.numBytes = std::min<int32>(numBytes, sizeof(out.bytes) - 1);
    std::memcpy(out.bytes, bytes, out.numBytes);
    out.key = key;
    out.rawChar = rawChar;
    out.modifiers = Modifiers();
    Deliver(window, out);
}

void SdlDisplay::HandleKey(const SDL_Event& event)
{
    int32 window = WindowForSdl(event.key.windowID);
    if (window == 0)
        window = ActiveWindow();
    if (window == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    SDL_Keycode code = event.key.keysym.sym;
    int32 key = event.key.keysym.scancode;
    int32 special = SpecialByte(code);
    if (special != 0) {
        char byte = static_cast<char>(special);
        SendKey(window, down, &byte, 1, key, special);
        return;
    }
    if (code <= 0 || code >= 0x80)
        return;
    // Printable keys type through SDL_TEXTINPUT, which follows; with Ctrl, Alt or Cmd held
    // there may be no text, so such a press is sent at once with the key's own character.
    uint16 mod = event.key.keysym.mod;
    bool chord = (mod & (KMOD_CTRL | KMOD_LALT | KMOD_GUI)) != 0;
    char character = static_cast<char>(code);
    if ((mod & KMOD_SHIFT) != 0 && character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    if (!down) {
        SendKey(window, false, &character, 1, key, static_cast<int32>(code));
        return;
    }
    if (chord) {
        fSwallowText = true;
        SendKey(window, true, &character, 1, key, static_cast<int32>(code));
    } else {
        fSwallowText = false;
        fTextKey = key;
    }
}

void SdlDisplay::HandleText(const SDL_Event& event)
{
    if (fSwallowText) {
        fSwallowText = false;
        return;
    }
    int32 window = WindowForSdl(event.text.windowID);
    if (window == 0)
        window = ActiveWindow();
    if (window == 0)
        return;
    const char* text = event.text.text;
    size_t length = std::strlen(text);
    // One key message per UTF-8 character.
    for (size_t i = 0; i < length;) {
        size_t size = 1;
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xf0)
            size = 4;
        else if (lead >= 0xe0)
            size = 3;
        else if (lead >= 0xc0)
            size = 2;
        size = std::min(size, length - i);
        int32 raw = size == 1 ? lead : 0;
        if (raw >= 'A' && raw <= 'Z')
            raw = raw - 'A' + 'a';
        SendKey(window, true, text + i, static_cast<int32>(size), fTextKey, raw);
        i += size;
    }
}
