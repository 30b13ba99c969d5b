/*
 * Plays the user's part against the headless display and reads back what the windows show. A mouse
 * position goes from window units through ToDisplay to the display's pixels and is then injected
 * as an event. A key press is framed by two calls of ChangeModifiers, one that sets the modifiers
 * it needs and one that restores those held before. The driver keeps no state: held buttons and
 * modifiers are asked of the display each time. When the current display is not headless,
 * injecting does nothing.
 */
#include "kit/testing/HeadlessDriver.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/display/headless/HeadlessScreen.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowPort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

HeadlessDisplay* Headless()
{
    // The downcast is valid only because IsHeadless is asked first. Callers must check for null
    // before they inject.
    Display& display = Display::Current();
    return display.IsHeadless() ? static_cast<HeadlessDisplay*>(&display) : nullptr;
}

// The modifiers a user gets from the keys named: on this platform the shortcut key is Ctrl,
// which is also the control key.
uint32 AsPressed(uint32 modifiers)
{
#ifndef __APPLE__
    if ((modifiers & B_COMMAND_KEY) != 0)
        modifiers |= B_CONTROL_KEY;
#endif
    return modifiers;
}

// The key's position code (its USB HID usage) for the keys tests type.
int32 KeyCodeFor(uint32 byte)
{
    // Letters run in sequence from 'a', so 'c' gives 0x04 + 2 = 0x06. 'C' gives the same code,
    // since both are typed with one key.
    if (byte >= 'a' && byte <= 'z')
        return 0x04 + static_cast<int32>(byte - 'a');
    if (byte >= 'A' && byte <= 'Z')
        return 0x04 + static_cast<int32>(byte - 'A');
    if (byte >= '1' && byte <= '9')
        return 0x1e + static_cast<int32>(byte - '1');
    // '0' needs its own case because its key comes after '9' (0x1e + 8 = 0x26), while its
    // character comes before '1'.
    switch (byte) {
    case '0':
        return 0x27;
    case B_ENTER:
        return 0x28;
    case B_ESCAPE:
        return 0x29;
    case B_BACKSPACE:
        return 0x2a;
    case B_TAB:
        return 0x2b;
    case B_SPACE:
        return 0x2c;
    case '-':
        return 0x2d;
    case '=':
        return 0x2e;
    case B_INSERT:
        return 0x49;
    case B_HOME:
        return 0x4a;
    case B_PAGE_UP:
        return 0x4b;
    case B_DELETE:
        return 0x4c;
    case B_END:
        return 0x4d;
    case B_PAGE_DOWN:
        return 0x4e;
    case B_RIGHT_ARROW:
        return 0x4f;
    case B_LEFT_ARROW:
        return 0x50;
    case B_DOWN_ARROW:
        return 0x51;
    case B_UP_ARROW:
        return 0x52;
    default:
        // Zero means no known position. Type and PressKey still send the key's bytes with it.
        return 0;
    }
}

// The character the key gives without Shift, worked out for letters only: 'Q' becomes 'q', while
// '!' stays '!'.
int32 RawCharFor(uint32 byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<int32>(byte - 'A' + 'a');
    return static_cast<int32>(byte);
}

// How long modifier keys stay down at most, waiting for a busy window to take the key.
constexpr bigtime_t kModifierHold = 2000000;

bool TimeLeft(bigtime_t deadline)
{
    return system_time() < deadline;
}

} // namespace

bool HeadlessDriver::UseHeadless(int32 screenWidth, int32 screenHeight)
{
    return HeadlessScreen::Use(screenWidth, screenHeight) == B_OK;
}

bool HeadlessDriver::UseScale(float factor)
{
    return HeadlessScreen::UseScale(factor) == B_OK;
}

void HeadlessDriver::RunApplication(BApplication* application, std::function<void()> body)
{
    HeadlessScreen::RunApplication(application, std::move(body));
}

BWindow* HeadlessDriver::FindWindow(const char* title, bigtime_t timeout) const
{
    if (title == nullptr)
        return nullptr;
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        if (be_app != nullptr) {
            for (int32 i = 0; i < be_app->CountWindows(); i++) {
                BWindow* window = be_app->WindowAt(i);
                // An id of 0 means the display has no window for this one, so there is no title to
                // compare and the search goes on.
                int32 id = WindowPort::DisplayIdOf(window);
                if (id != 0 && Display::Current().WindowTitle(id) == title)
                    return window;
            }
        }
        // The deadline is tested after the search, so a timeout of zero still looks once.
        if (!TimeLeft(deadline))
            return nullptr;
        snooze(5000);
    }
}

BPoint HeadlessDriver::ToScreen(BWindow* window, BPoint where) const
{
    return window != nullptr ? window->ConvertToScreen(where) : where;
}

// The display's pixel a user points at for a unit of the screen: a position in a window is
// measured from the window's own pixels, so that it lands in that unit whatever the scale.
BPoint HeadlessDriver::ToDisplay(BWindow* window, BPoint where) const
{
    const DisplayScale scale = Display::Current().Scale();
    if (scale.IsOne())
        return ToScreen(window, where);
    // The OnScreen methods pass a null window and rely on the branch below, which scales the
    // position without adding a window's corner. At scale one, ToScreen treats null the same way.
    WindowPort* port = WindowPort::Of(window);
    if (port == nullptr)
        return scale.PointToDisplay(where);
    return scale.ToDisplay(port->Frame()).LeftTop() + scale.PointToDisplay(where);
}

void HeadlessDriver::InjectMouse(DisplayEvent::Kind kind, BPoint displayWhere, uint32 buttons)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectMouse(kind, displayWhere, buttons);
}

void HeadlessDriver::MouseDown(BWindow* window, BPoint where, uint32 buttons)
{
    // Buttons already down are kept in the event: pressing the secondary button while the primary
    // is held reports both bits.
    uint32 held = 0;
    Display::Current().GetMouse(nullptr, &held);
    InjectMouse(DisplayEvent::kMouseDown, ToDisplay(window, where), held | buttons);
}

void HeadlessDriver::MouseMoveTo(BWindow* window, BPoint where)
{
    // Passing on the held buttons is what makes a move between MouseDown and MouseUp a drag.
    uint32 held = 0;
    Display::Current().GetMouse(nullptr, &held);
    InjectMouse(DisplayEvent::kMouseMoved, ToDisplay(window, where), held);
}

void HeadlessDriver::MouseUp(BWindow* window, BPoint where)
{
    // Zero releases every button at once, even when two were pressed by separate calls.
    InjectMouse(DisplayEvent::kMouseUp, ToDisplay(window, where), 0);
}

void HeadlessDriver::Click(BWindow* window, BPoint where, uint32 buttons)
{
    MouseDown(window, where, buttons);
    MouseUp(window, where);
}

void HeadlessDriver::MouseDownOnScreen(BPoint where, uint32 buttons)
{
    MouseDown(nullptr, where, buttons);
}

void HeadlessDriver::MouseMoveOnScreen(BPoint where)
{
    MouseMoveTo(nullptr, where);
}

void HeadlessDriver::MouseUpOnScreen(BPoint where)
{
    MouseUp(nullptr, where);
}

void HeadlessDriver::ScrollWheel(BWindow* window, BPoint where, float dx, float dy)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr)
        return;
    uint32 held = 0;
    display->GetMouse(nullptr, &held);
    BPoint screen = ToDisplay(window, where);
    // The pointer is moved first, so that it is already over the target when the wheel event
    // arrives. Held buttons go with both events.
    display->InjectMouse(DisplayEvent::kMouseMoved, screen, held);
    display->InjectMouse(DisplayEvent::kMouseWheel, screen, held, dx, dy);
}

void HeadlessDriver::Type(const char* text, uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr || text == nullptr)
        return;
    // Remembered so that modifiers set by HoldModifiers stay down during the text and are still
    // down after it.
    uint32 held = display->Modifiers();
    ChangeModifiers(held | AsPressed(modifiers));
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 character: 0xc3 starts two bytes, 0xe2 three
        // and 0xf0 four. Other bytes, ASCII among them, are sent singly.
        size_t size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        // A character cut off at the end of the text must not read past its last byte.
        size = std::min(size, length - i);
        // A character of several bytes has no single key here, so it is sent with its bytes alone.
        int32 key = size == 1 ? KeyCodeFor(lead) : 0;
        int32 raw = size == 1 ? RawCharFor(lead) : 0;
        display->InjectKey(true, text + i, static_cast<int32>(size), key, raw);
        display->InjectKey(false, text + i, static_cast<int32>(size), key, raw);
        i += size;
    }
    // If the modifiers differ, this waits for the keys above to be handled. Otherwise it returns
    // at once, and a test that needs the result has to call WaitUntilIdle.
    ChangeModifiers(held);
}

void HeadlessDriver::PressKey(uint32 byte, uint32 modifiers)
{
    PressKeyAt(KeyCodeFor(byte), byte, modifiers);
}

void HeadlessDriver::PressKeyAt(int32 key, uint32 byte, uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    // A byte above 0x7f is not a whole UTF-8 character, and zero is no key, so both are ignored.
    if (display == nullptr || byte == 0 || byte > 0x7f)
        return;
    uint32 held = display->Modifiers();
    ChangeModifiers(held | AsPressed(modifiers));
    // One byte without a terminator; the length passed below is what bounds it.
    char bytes[1] = {static_cast<char>(byte)};
    display->InjectKey(true, bytes, 1, key, RawCharFor(byte));
    display->InjectKey(false, bytes, 1, key, RawCharFor(byte));
    ChangeModifiers(held);
}

void HeadlessDriver::ChangeModifiers(uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    // Comparing first spares the wait when nothing would change, which lets plain keys queue up
    // without a pause.
    if (display == nullptr || display->Modifiers() == modifiers)
        return;
    // Keys sent before are handled under the modifiers they were sent with.
    WaitUntilIdle(kModifierHold);
    // Reached even when the wait ran out: after kModifierHold, two seconds in microseconds, the
    // modifiers change although a window may still be busy.
    display->SetModifiers(modifiers);
}

void HeadlessDriver::HoldModifiers(uint32 modifiers)
{
    ChangeModifiers(AsPressed(modifiers));
}

void HeadlessDriver::Activate(BWindow* window)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectActivate(WindowPort::DisplayIdOf(window));
}

void HeadlessDriver::Minimize(BWindow* window)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectMinimize(WindowPort::DisplayIdOf(window));
}

bool HeadlessDriver::IsOnScreen(BWindow* window) const
{
    const int32 id = WindowPort::DisplayIdOf(window);
    // With no display chosen, the answer is false without asking for the current one.
    if (id == 0 || !Display::IsChosen())
        return false;
    std::vector<int32> visible = Display::Current().VisibleWindows();
    return std::find(visible.begin(), visible.end(), id) != visible.end();
}

void HeadlessDriver::Close(BWindow* window)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectClose(WindowPort::DisplayIdOf(window));
}

// Both start from the frame on the desktop, which the window's own frame follows only once it
// has handled the changes before.
void HeadlessDriver::Resize(BWindow* window, float width, float height)
{
    HeadlessDisplay* display = Headless();
    int32 id = WindowPort::DisplayIdOf(window);
    if (display == nullptr || id == 0)
        return;
    BRect frame = display->WindowFrame(id);
    const DisplayScale scale = display->Scale();
    // The right and bottom edges of a BRect are inclusive, so 200 pixels starting at left 20 end
    // at 219. The subtraction of one accounts for that.
    display->InjectFrame(id, BRect(frame.left, frame.top, frame.left + scale.Pixels(width) - 1,
                                   frame.top + scale.Pixels(height) - 1));
}

void HeadlessDriver::MoveTo(BWindow* window, BPoint screenWhere)
{
    HeadlessDisplay* display = Headless();
    int32 id = WindowPort::DisplayIdOf(window);
    if (display == nullptr || id == 0)
        return;
    BRect frame = display->WindowFrame(id);
    // Only the corner is converted from units. The frame was read in display pixels and keeps its
    // size, so moving a window never resizes it.
    frame.OffsetTo(display->Scale().ToDisplay(BRect(screenWhere, screenWhere)).LeftTop());
    display->InjectFrame(id, frame);
}

void HeadlessDriver::DropFiles(BWindow* window, const std::vector<std::string>& paths)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectDrop(WindowPort::DisplayIdOf(window), paths);
}

bool HeadlessDriver::WaitUntilIdle(bigtime_t timeout) const
{
    return Display::WaitUntilIdle(timeout);
}

bool HeadlessDriver::WaitFor(const std::function<bool()>& condition, bigtime_t timeout) const
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        // Checked before the deadline is, so the condition runs at least once and again after the
        // last sleep. It runs in the calling thread.
        if (condition())
            return true;
        if (!TimeLeft(deadline))
            return false;
        snooze(2000);
    }
}

bool HeadlessDriver::ReadFrame(BWindow* window, DisplayFrame* frame) const
{
    int32 id = WindowPort::DisplayIdOf(window);
    // A window without a display id fails here and leaves the caller's frame untouched.
    return id != 0 && Display::Current().ReadFrame(id, frame);
}

rgb_color HeadlessDriver::Pixel(BWindow* window, BPoint where) const
{
    DisplayFrame frame;
    if (!ReadFrame(window, &frame))
        return make_color(0, 0, 0, 0);
    // The first of the unit's pixels, which at a whole scale all show the same.
    BPoint pixel = Display::Current().Scale().PointToDisplay(
        BPoint(static_cast<float>(std::lround(where.x)), static_cast<float>(std::lround(where.y))));
    // The point was rounded to a whole unit before scaling, so 10.4 reads unit 10. At a fractional
    // scale the result can fall inside a pixel; ceil then takes the next one, 17 for 16.5.
    return frame.PixelAt(static_cast<int32>(std::ceil(pixel.x)),
                         static_cast<int32>(std::ceil(pixel.y)));
}

status_t HeadlessDriver::SaveWindow(BWindow* window, const char* path) const
{
    return HeadlessScreen::SaveWindow(window, path);
}

status_t HeadlessDriver::SaveScreen(const char* path, rgb_color background) const
{
    return HeadlessScreen::SaveScreen(path, background);
}

std::string HeadlessDriver::ClipboardText() const
{
    return Display::Current().ClipboardText();
}

void HeadlessDriver::SetClipboardText(const std::string& text) const
{
    // The text goes to the display alone, as if another program had copied it. The "system"
    // BClipboard takes it in at its next outermost Lock, and counts it in SystemCount if it
    // differs from the text last seen.
    Display::Current().SetClipboardText(text);
}
