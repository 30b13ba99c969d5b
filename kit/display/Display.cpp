/*
 * Holds the process's one display and the window state its backends share: records, stacking
 * order, the active window and last frames. A call from the program typically changes a record
 * under fMutex, releases it, then tells the backend through a virtual hook. Reports from the
 * backend travel the other way, through Deliver to the window's client. fDeliveryMutex is held
 * around that client call, and is taken before fMutex where both are needed. Window id 0 stands
 * for no window.
 */
#include "kit/display/Display.h"

#include "kit/app/IdleMonitor.h"
#include "kit/app/LooperRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Static initialisation runs in the main thread, so this names it.
const std::thread::id kMainThread = std::this_thread::get_id();

std::mutex sChoiceMutex;
// Atomic so that Current and IsChosen can read it without sChoiceMutex; it is written only in
// Install, which Choose calls with that mutex held.
std::atomic<Display*> sDisplay{nullptr};
// Set by the offers before main runs, read only after.
Display::Opener sOpenDesktop = nullptr;
Display::Opener sMakeHeadless = nullptr;

// These are the kinds a modal window keeps from other windows. An input kind missing from the list
// would pass through to a blocked window, while activation and frame changes must get through.
bool IsInput(DisplayEvent::Kind kind)
{
    switch (kind) {
    case DisplayEvent::kMouseDown:
    case DisplayEvent::kMouseUp:
    case DisplayEvent::kMouseMoved:
    case DisplayEvent::kMouseWheel:
    case DisplayEvent::kKeyDown:
    case DisplayEvent::kKeyUp:
        return true;
    default:
        return false;
    }
}

bool IsModalFeel(window_feel feel)
{
    return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL ||
           feel == B_MODAL_SUBSET_WINDOW_FEEL;
}

bool IsFloatingFeel(window_feel feel)
{
    return feel == B_FLOATING_ALL_WINDOW_FEEL || feel == B_FLOATING_APP_WINDOW_FEEL ||
           feel == B_FLOATING_SUBSET_WINDOW_FEEL;
}

// Stacking layers: normal windows, then modal ones, then floating ones (menus) on top.
int Layer(window_feel feel)
{
    if (IsFloatingFeel(feel))
        return 2;
    if (IsModalFeel(feel))
        return 1;
    return 0;
}

void Install(Display* display)
{
    sDisplay.store(display);
    LooperRegistry::Default().SetEventPump(display);
}

} // namespace

// Undoes the premultiplication of the stored pixel; a point outside the frame gives transparent
// black.
rgb_color DisplayFrame::PixelAt(int32 x, int32 y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return make_color(0, 0, 0, 0);
    // Widening y before the multiplication keeps the index of a large frame from overflowing
    // int32.
    uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
    uint8 alpha = argb >> 24;
    auto channel = [alpha](uint32_t value) -> uint8 {
        value &= 0xff;
        if (alpha == 0)
            return 0;
        if (alpha == 255)
            return static_cast<uint8>(value);
        // Adding half of alpha rounds to the nearest value: a stored 64 at alpha 128 gives (16320
        // + 64) / 128 = 128. The cap handles a channel larger than its alpha, which would
        // otherwise wrap in uint8.
        return static_cast<uint8>(std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
    };
    return make_color(channel(argb >> 16), channel(argb >> 8), channel(argb), alpha);
}

Display& Display::Current()
{
    if (Display* display = sDisplay.load())
        return *display;
    return Choose([] {
        // SDL may only be started from the main thread. A first use from another thread, which
        // the application never makes, gets the headless display.
        Display* display = nullptr;
        if (sOpenDesktop != nullptr && std::this_thread::get_id() == kMainThread)
            display = sOpenDesktop();
        if (display == nullptr && sMakeHeadless != nullptr)
            display = sMakeHeadless();
        // Current returns a reference, so with no display to refer to the program has to stop
        // here.
        if (display == nullptr) {
            std::fputs("kit: a display is asked for in a program that links none\n", stderr);
            std::abort();
        }
        return display;
    });
}

// Runs `make` with sChoiceMutex held, so `make` must not call Choose, or Current while no display
// is set, as the mutex is not recursive. It must also return a display, since the result is
// dereferenced.
Display& Display::Choose(const std::function<Display*()>& make)
{
    std::lock_guard<std::mutex> lock(sChoiceMutex);
    // Looked up again under the lock: another thread may have chosen a display after Current found
    // none.
    Display* display = sDisplay.load();
    if (display == nullptr) {
        display = make();
        Install(display);
    }
    return *display;
}

void Display::OfferDesktop(Opener open)
{
    sOpenDesktop = open;
}

void Display::OfferHeadless(Opener make)
{
    sMakeHeadless = make;
}

bool Display::IsChosen()
{
    return sDisplay.load() != nullptr;
}

bool Display::WaitUntilIdle(bigtime_t timeout)
{
    // The condition goes through Current, so evaluating it makes the choice of a display if none
    // has been made.
    return IdleMonitor::WaitUntilIdle(timeout, [] { return Current().FramesPresented(); });
}

Display::Display(bool headless) : fHeadless(headless)
{
    float factor = 1;
    // Without a factor from the environment, fScale keeps its initial 1 until a backend calls
    // SetScale.
    if (DisplayScale::FromEnvironment(&factor))
        SetScale(factor);
}

Display::~Display() = default;

bool Display::IsHeadless() const
{
    return fHeadless;
}

int32 Display::CreateWindow(const DisplayWindowSpec& spec, DisplayClient* client)
{
    int32 id;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // Counting starts at 1 and only goes up, which leaves 0 free to mean no window.
        id = fNextId++;
        WindowRecord& record = fWindows[id];
        record.spec = spec;
        record.client = client;
        record.icon = fIcon;
        // The record starts out hidden, so its place here does not matter yet; Raise puts it in
        // its layer when it is first shown.
        fStack.push_back(id);
    }
    WindowCreated(id, spec);
    return id;
}

// The delivery mutex is recursive, so a client may destroy its own window while handling an event.
// The record is gone before the mutex is released, and a later Deliver finds no client to call.
void Display::DestroyWindow(int32 window)
{
    bool wasActive = false;
    {
        // Waits for an event being delivered to this window's client to be done.
        std::lock_guard<std::recursive_mutex> delivery(fDeliveryMutex);
        std::lock_guard<std::mutex> lock(fMutex);
        if (fWindows.erase(window) == 0)
            return;
        // An id leaves fStack under the same lock as its record leaves fWindows. Raise and
        // TopModalWindow rely on this, as their fWindows.at throws for an id without a record.
        fStack.erase(std::remove(fStack.begin(), fStack.end(), window), fStack.end());
        if (fActive == window) {
            // Cleared directly and not through SetActive, which would send a deactivation event to
            // the client being let go.
            fActive = 0;
            wasActive = true;
        }
    }
    WindowDestroyed(window);
    if (wasActive)
        ActivationChanged(0, false);
}

void Display::SetWindowTitle(int32 window, const std::string& title)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end())
            return;
        it->second.spec.title = title;
    }
    // Called after the lock's scope has ended, because hooks run without fMutex and a backend may
    // read the record back through methods that take it.
    WindowChanged(window);
}

void Display::SetWindowFrame(int32 window, BRect frame)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end())
            return;
        it->second.spec.frame = frame;
    }
    WindowChanged(window);
}

void Display::SetWindowShown(int32 window, bool shown)
{
    bool lostActive = false;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end() || it->second.shown == shown)
            return;
        it->second.shown = shown;
        // Showing and hiding both start from a window that is not minimised, so an earlier
        // minimising does not hide it when it is shown again.
        it->second.minimized = false;
        // Only noted here, since SetActive takes fMutex itself and calls the client.
        lostActive = !shown && fActive == window;
        // A window is drawn anew when it is shown again: its last frame is let go.
        if (!shown)
            it->second.DropFrame();
    }
    // Raised before the backend is told, so the stack is already in its new order when
    // WindowChanged runs.
    if (shown)
        Raise(window);
    WindowChanged(window);
    if (lostActive) {
        // The client hears of the loss first; then the backend is told, so that it can pick the
        // next active window.
        SetActive(0);
        ActivationChanged(window, false);
    }
}

void Display::SetWindowParent(int32 window, int32 parent)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end() || it->second.spec.parent == parent)
            return;
        it->second.spec.parent = parent;
    }
    WindowChanged(window);
}

void Display::SetMinimized(int32 window, bool minimized)
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    // A hidden window is never marked as minimised, so the mark implies that the program wants the
    // window shown.
    if (it != fWindows.end())
        it->second.minimized = minimized && it->second.shown;
}

bool Display::IsMinimized(int32 window) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    return it != fWindows.end() && it->second.minimized;
}

void Display::ActivateWindow(int32 window)
{
    WindowRecord record;
    if (!Record(window, &record))
        return;
    // Activating a window the desktop minimised brings it back; the backend restores the OS
    // window when it hears of the activation.
    SetMinimized(window, false);
    Raise(window);
    // A hidden window or one that avoids focus is raised in the stack but does not become the
    // active one.
    if ((record.spec.flags & B_AVOID_FOCUS) == 0 && record.shown)
        SetActive(window);
    ActivationChanged(window, true);
}

void Display::DeactivateWindow(int32 window)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // Without this check, a late call for a window that is no longer active would deactivate
        // its successor.
        if (fActive != window)
            return;
    }
    SetActive(0);
}

void Display::PresentFrame(int32 window, const void* pixels, int32 width, int32 height,
                           int32 bytesPerRow)
{
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return;
    {
        // Held for the whole copy, so ReadFrame cannot see a frame that is half old and half new.
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end())
            return;
        DisplayFrame& frame = it->second.frame;
        frame.width = width;
        frame.height = height;
        frame.pixels.resize(static_cast<size_t>(width) * height);
        const uint8* row = static_cast<const uint8*>(pixels);
        // The source advances by bytesPerRow and the copy by width, which drops padding: at width
        // 100 and 448 bytes a row, 400 bytes are copied and 48 skipped.
        for (int32 y = 0; y < height; y++, row += bytesPerRow) {
            std::copy_n(reinterpret_cast<const uint32_t*>(row), width,
                        frame.pixels.data() + static_cast<size_t>(y) * width);
        }
        it->second.hasFrame = true;
        // Moves ahead of presentedSerial, which is how a backend can tell that a frame still waits
        // to be shown.
        it->second.frameSerial++;
    }
    FrameArrived(window);
}

bool Display::ReadFrame(int32 window, DisplayFrame* frame) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    if (it == fWindows.end() || !it->second.hasFrame)
        return false;
    *frame = it->second.frame;
    return true;
}

std::vector<int32> Display::VisibleWindows() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<int32> visible;
    for (int32 id : fStack) {
        auto it = fWindows.find(id);
        if (it != fWindows.end() && it->second.shown && !it->second.minimized)
            visible.push_back(id);
    }
    return visible;
}

BRect Display::WindowFrame(int32 window) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    return it == fWindows.end() ? BRect() : it->second.spec.frame;
}

std::string Display::WindowTitle(int32 window) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    return it == fWindows.end() ? std::string() : it->second.spec.title;
}

int32 Display::WindowParent(int32 window) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    return it == fWindows.end() ? 0 : it->second.spec.parent;
}

int32 Display::ActiveWindow() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fActive;
}

int32 Display::WindowAt(BPoint screenPoint) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Walks from the top of the stack down, so the first hit is the window the user sees at that
    // point.
    for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
        auto record = fWindows.find(*it);
        if (record == fWindows.end() || !record->second.shown || record->second.minimized)
            continue;
        // The frame's edges are pixel centres, so the content covers half a pixel beyond them.
        BRect frame = record->second.spec.frame;
        // A frame from 0 to 99 takes x from -0.5 up to but not including 99.5, which is 100
        // pixels. A neighbour starting at 100 takes over at exactly 99.5, so no point belongs to
        // both.
        if (screenPoint.x >= frame.left - 0.5f && screenPoint.x < frame.right + 0.5f &&
            screenPoint.y >= frame.top - 0.5f && screenPoint.y < frame.bottom + 0.5f)
            return *it;
    }
    return 0;
}

// Called without fMutex, which it takes itself and releases before calling the client, so the
// client can call back into the display from its handler.
void Display::Deliver(int32 window, const DisplayEvent& event)
{
    if (IsInput(event.kind) && IsModalBlocked(window)) {
        if (event.kind == DisplayEvent::kMouseDown) {
            // The modal window may have been hidden or destroyed since the check above, in which
            // case there is nothing to activate and the press is just dropped.
            const int32 modal = TopModalWindow();
            if (modal != 0)
                ActivateWindow(modal);
        }
        return;
    }
    std::lock_guard<std::recursive_mutex> delivery(fDeliveryMutex);
    DisplayClient* client = nullptr;
    {
        // The client is looked up only after the delivery mutex is held. Looked up earlier, it
        // could belong to a window that DestroyWindow removes while this thread waits.
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        if (it == fWindows.end())
            return;
        client = it->second.client;
    }
    if (client != nullptr)
        client->DisplayEventArrived(event);
}

void Display::FrameChangedByUser(int32 window, BRect frame)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fWindows.find(window);
        // A hidden window is not on the desktop to be moved; what is reported of it then is
        // stale, and it goes on screen at its own frame.
        if (it == fWindows.end() || !it->second.shown || it->second.spec.frame == frame)
            return;
        // Stored before the event goes out, so a client that asks for WindowFrame in its handler
        // gets the new frame. WindowChanged is not called, as the move came from the desktop.
        it->second.spec.frame = frame;
    }
    DisplayEvent event;
    event.kind = DisplayEvent::kFrameChanged;
    event.frame = frame;
    Deliver(window, event);
}

// Changes fActive first and sends the events afterwards. Going from window 3 to window 5, fActive
// becomes 5, then 3 hears that it is inactive, then 5 that it is active. Passing 0 only
// deactivates, and repeating the current window sends nothing.
void Display::SetActive(int32 window)
{
    int32 previous;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fActive == window)
            return;
        if (window != 0) {
            auto it = fWindows.find(window);
            // Refused before fActive changes, so the previously active window stays active and
            // hears nothing.
            if (it == fWindows.end() || (it->second.spec.flags & B_AVOID_FOCUS) != 0)
                return;
        }
        previous = fActive;
        fActive = window;
    }
    DisplayEvent event;
    event.kind = DisplayEvent::kActivated;
    if (previous != 0) {
        event.active = false;
        Deliver(previous, event);
    }
    if (window != 0) {
        event.active = true;
        Deliver(window, event);
    }
}

int32 Display::TopModalWindow() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
        const WindowRecord& record = fWindows.at(*it);
        if (record.shown && IsModalFeel(record.spec.feel))
            return *it;
    }
    return 0;
}

// A shown modal window blocks every normal window, whichever parent it names. An unknown window
// counts as not blocked; Deliver then drops its event when it finds no record.
bool Display::IsModalBlocked(int32 window) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto target = fWindows.find(window);
    if (target == fWindows.end())
        return false;
    window_feel feel = target->second.spec.feel;
    // Modal windows do not block one another, and floating windows such as menus stay usable while
    // a modal one is shown.
    if (IsModalFeel(feel) || IsFloatingFeel(feel))
        return false;
    for (const auto& [id, record] : fWindows) {
        if (id != window && record.shown && IsModalFeel(record.spec.feel))
            return true;
    }
    return false;
}

// Copies everything but the frame's pixels, which can be large; the copy's own frame is left
// untouched, and ReadFrame is the way to get the pixels.
bool Display::Record(int32 window, WindowRecord* copy) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    if (it == fWindows.end())
        return false;
    copy->spec = it->second.spec;
    copy->client = it->second.client;
    copy->shown = it->second.shown;
    copy->minimized = it->second.minimized;
    copy->hasFrame = it->second.hasFrame;
    copy->frameSerial = it->second.frameSerial;
    copy->presentedSerial = it->second.presentedSerial;
    copy->icon = it->second.icon;
    return true;
}

void Display::Raise(int32 window)
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    if (it == fWindows.end())
        return;
    int layer = Layer(it->second.spec.feel);
    // Taken out first so that the id stands in the stack once and is not compared with itself
    // below.
    fStack.erase(std::remove(fStack.begin(), fStack.end(), window), fStack.end());
    // Above every window of its own layer and below every window of a higher one.
    auto position = fStack.end();
    // Steps down past windows of higher layers and stops at the first of the same or a lower one.
    // With normal 1, modal 2 and floating 3 in the stack, raising normal 4 passes 3 and 2, stops
    // at 1 and gives 1, 4, 2, 3.
    while (position != fStack.begin()) {
        auto below = std::prev(position);
        if (Layer(fWindows.at(*below).spec.feel) <= layer)
            break;
        position = below;
    }
    fStack.insert(position, window);
}
