/*
 * Simulates a desktop's input in memory: an Inject call finds the window concerned, updates the
 * shared state and hands the result to the base class in the calling thread. fInjectMutex is held
 * through delivery, so a client must not inject from its event callback. fStateMutex guards the
 * screen, mouse and clipboard and is released before an event is delivered, while fPumpMutex
 * guards only the wake flag. Window number 0 stands for no window throughout.
 */
#include "kit/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

// Presses closer than this in time and distance count as one multiple click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
// Measured on each axis by itself, not along the diagonal.
constexpr float kDoubleClickDistance = 4;

} // namespace

HeadlessDisplay::HeadlessDisplay(int32 screenWidth, int32 screenHeight)
    : Display(true), fScreen(0, 0, screenWidth - 1, screenHeight - 1)
{
}

HeadlessDisplay::~HeadlessDisplay() = default;

BRect HeadlessDisplay::ScreenFrame() const
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fScreen;
}

// The edges are inclusive, so a width of 1280 gives a right edge of 1279; sizes below 1 become 1.
void HeadlessDisplay::SetScreenSize(int32 screenWidth, int32 screenHeight)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    fScreen =
        BRect(0, 0, std::max<int32>(screenWidth, 1) - 1, std::max<int32>(screenHeight, 1) - 1);
}

uint32 HeadlessDisplay::Modifiers() const
{
    return fModifiers.load();
}

void HeadlessDisplay::GetMouse(BPoint* screenWhere, uint32* buttons) const
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    if (screenWhere != nullptr)
        *screenWhere = fMouse;
    if (buttons != nullptr)
        *buttons = fButtons;
}

// A *seen of 0 returns at once with the current serial, which starts at 1. Otherwise the wait ends
// as soon as the serial differs from the caller's, so a change made between two calls is not
// missed. After a timeout *seen keeps its value.
void HeadlessDisplay::WaitForMouse(uint64_t* seen, bigtime_t timeout) const
{
    std::unique_lock<std::mutex> lock(fStateMutex);
    if (*seen != 0 && timeout > 0) {
        const uint64_t before = *seen;
        fMouseChanged.wait_for(lock, std::chrono::microseconds(timeout),
                               [&] { return fMouseSerial != before; });
    }
    *seen = fMouseSerial;
}

std::string HeadlessDisplay::ClipboardText()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fClipboard;
}

void HeadlessDisplay::SetClipboardText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    fClipboard = text;
}

void HeadlessDisplay::Pump(bigtime_t maxWait)
{
    std::unique_lock<std::mutex> lock(fPumpMutex);
    // A Wake that came before this call is still recorded in fWoken and skips the wait; several
    // wakes before one Pump count as one.
    if (maxWait > 0 && !fWoken) {
        // Bounded, so that an enormous wait cannot overflow the clock's arithmetic.
        auto wait = std::chrono::microseconds(std::min<bigtime_t>(maxWait, 3600000000LL));
        fPumpWake.wait_for(lock, wait, [this] { return fWoken; });
    }
    fWoken = false;
}

void HeadlessDisplay::Wake()
{
    {
        std::lock_guard<std::mutex> lock(fPumpMutex);
        fWoken = true;
    }
    fPumpWake.notify_all();
}

BPoint HeadlessDisplay::ToWindow(int32 window, BPoint screenWhere) const
{
    return screenWhere - WindowFrame(window).LeftTop();
}

// The fClick fields have no lock of their own and rely on the caller holding fInjectMutex. Each
// press is compared with the one before it, not with the first of the series: presses 300 ms apart
// at one spot count 1, 2, 3, and a pause of 600 ms starts again at 1.
int32 HeadlessDisplay::CountClicks(int32 window, BPoint screenWhere)
{
    auto now = std::chrono::steady_clock::now();
    bool near = std::fabs(screenWhere.x - fClickWhere.x) <= kDoubleClickDistance &&
                std::fabs(screenWhere.y - fClickWhere.y) <= kDoubleClickDistance;
    if (window == fClickWindow && near && fClickCount > 0 && now - fClickTime <= kDoubleClickTime)
        fClickCount++;
    else
        fClickCount = 1;
    fClickWindow = window;
    fClickWhere = screenWhere;
    fClickTime = now;
    return fClickCount;
}

void HeadlessDisplay::InjectMouse(DisplayEvent::Kind kind, BPoint screenWhere, uint32 buttons,
                                  float wheelX, float wheelY)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    int32 target;
    int32 left = 0;
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        uint32 before = fButtons;
        // Notifying before the new values are stored is enough, because a waiter needs fStateMutex
        // to go on and that is held until they are in place.
        if (screenWhere != fMouse || buttons != before) {
            ++fMouseSerial;
            fMouseChanged.notify_all();
        }
        fMouse = screenWhere;
        fButtons = buttons;
        // Testing the buttons held before this event lets the last release still reach the
        // capturing window. A press in window 3 sets fCapture to 3; a release elsewhere with no
        // buttons left goes to 3 as well, and only then is the capture cleared.
        if (fCapture != 0 && before != 0) {
            target = fCapture;
        } else {
            target = WindowAt(screenWhere);
            if (kind == DisplayEvent::kMouseDown)
                fCapture = target;
        }
        if (buttons == 0)
            fCapture = 0;
        // During a drag the target is the capturing window, so the hover does not pass to another
        // window until a move after the release.
        if (kind == DisplayEvent::kMouseMoved && target != fHover) {
            left = fHover;
            fHover = target;
        }
    }

    DisplayEvent event;
    event.kind = kind;
    event.buttons = buttons;
    event.modifiers = fModifiers.load();
    event.wheelX = wheelX;
    event.wheelY = wheelY;
    if (left != 0) {
        // The window the pointer left hears of it, so its views can see the exit.
        DisplayEvent exit = event;
        // The position is relative to the window that was left, so it can be negative or beyond
        // its size.
        exit.where = ToWindow(left, screenWhere);
        Deliver(left, exit);
    }
    if (target == 0)
        return;
    if (kind == DisplayEvent::kMouseDown) {
        event.clicks = CountClicks(target, screenWhere);
        // A blocked window still receives the press below, but is neither activated nor allowed to
        // take the keys from the modal one.
        if (!IsModalBlocked(target))
            ActivateWindow(target);
    }
    event.where = ToWindow(target, screenWhere);
    Deliver(target, event);
}

void HeadlessDisplay::InjectKey(bool down, const char* bytes, int32 numBytes, int32 key,
                                int32 rawChar)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    int32 target = ActiveWindow();
    if (target == 0)
        return;
    DisplayEvent event;
    event.kind = down ? DisplayEvent::kKeyDown : DisplayEvent::kKeyUp;
    // At most 7 of the 8 bytes are filled, so the zero-initialised array keeps a terminating zero.
    event.numBytes = std::min<int32>(numBytes, sizeof(event.bytes) - 1);
    std::copy_n(bytes, event.numBytes, event.bytes);
    event.key = key;
    event.rawChar = rawChar;
    event.modifiers = fModifiers.load();
    Deliver(target, event);
}

void HeadlessDisplay::SetModifiers(uint32 modifiers)
{
    fModifiers.store(modifiers);
}

void HeadlessDisplay::InjectActivate(int32 window)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    const int32 modal = IsModalBlocked(window) ? TopModalWindow() : 0;
    ActivateWindow(modal != 0 ? modal : window);
}

void HeadlessDisplay::InjectMinimize(int32 window)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    WindowRecord record;
    // The desktop offers no minimise button to a window that may not be minimised.
    if (!Record(window, &record) || !record.shown || record.minimized ||
        (record.spec.flags & B_NOT_MINIMIZABLE) != 0)
        return;
    SetMinimized(window, true);
    if (ActiveWindow() == window) {
        // The active window is cleared first, because ActivationChanged may choose a successor
        // through SetActive, which clearing afterwards would undo.
        SetActive(0);
        ActivationChanged(window, false);
    }
}

void HeadlessDisplay::InjectFrame(int32 window, BRect frame)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    WindowRecord record;
    if (!Record(window, &record))
        return;
    // The desktop offers no border to drag or title bar to move where the flags forbid it.
    BRect old = record.spec.frame;
    uint32 flags = record.spec.flags;
    // A fixed size is measured from the requested left top corner: a window of width 99 asked to
    // span 20 to 300 ends at 119.
    if ((flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0)
        frame.right = frame.left + old.Width();
    if ((flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0)
        frame.bottom = frame.top + old.Height();
    // This comes after the size limits and shifts the frame without changing its size, so a window
    // that may not move can still be resized.
    if ((flags & B_NOT_MOVABLE) != 0)
        frame.OffsetTo(old.LeftTop());
    FrameChangedByUser(window, frame);
}

void HeadlessDisplay::InjectClose(int32 window)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    // The close request is dropped, not kept until the modal window goes away.
    if (IsModalBlocked(window))
        return;
    DisplayEvent event;
    event.kind = DisplayEvent::kCloseRequested;
    Deliver(window, event);
}

void HeadlessDisplay::InjectDrop(int32 window, const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> inject(fInjectMutex);
    DisplayEvent event;
    event.kind = DisplayEvent::kFilesDropped;
    event.paths = paths;
    Deliver(window, event);
}

// Only the loss of activation needs work here. The list runs from bottom to top, so it is walked
// from its end; if no window accepts the focus, the active window is left as the caller set it.
void HeadlessDisplay::ActivationChanged(int32, bool active)
{
    if (active)
        return;
    // The desktop hands the keys to the topmost window that takes them.
    std::vector<int32> visible = VisibleWindows();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        WindowRecord record;
        if (Record(*it, &record) && (record.spec.flags & B_AVOID_FOCUS) == 0) {
            SetActive(*it);
            return;
        }
    }
}
