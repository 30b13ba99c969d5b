#pragma once

#include "kit/display/DisplayEvent.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <functional>
#include <string>
#include <vector>

class BApplication;
class BWindow;
struct DisplayFrame;

// Acts as a user on the headless display, for tests and for tools that run without a screen.
// Its mouse and keys enter the headless display as input events do, so they reach the windows
// the way real input does: the press goes to the topmost window under the pointer, keys to the
// active window, and GetMouse and modifiers() see them at once. Positions are in a window's
// coordinates unless a method says screen, and in units, as the program has them, at any
// scale of the display (HeadlessScreen::UseScale); the frames a window presented are in the
// display's pixels.
//
// Every method may be called from any thread but a window's own.
class HeadlessDriver {
public:
    // HeadlessScreen::Use, true when it succeeded.
    static bool UseHeadless(int32 screenWidth = 1280, int32 screenHeight = 1024);
    // HeadlessScreen::UseScale: the display's pixels a unit for the windows made from now on.
    static bool UseScale(float factor);

    // HeadlessScreen::RunApplication: the application's loop runs in the calling thread (the
    // main thread) while `body` runs in a thread of its own, and quits when the body returns.
    static void RunApplication(BApplication* application, std::function<void()> body);

    // The application's window with that title, waiting up to `timeout` for it to appear (a
    // window made by another window's thread may come late); nullptr when there is none.
    BWindow* FindWindow(const char* title, bigtime_t timeout = 5000000) const;

    // The mouse. Buttons stay held between MouseDown and MouseUp; MouseMoveTo with buttons
    // held drags.
    void MouseDown(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
    void MouseMoveTo(BWindow* window, BPoint where);
    void MouseUp(BWindow* window, BPoint where);
    void Click(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
    void MouseDownOnScreen(BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
    void MouseMoveOnScreen(BPoint where);
    void MouseUpOnScreen(BPoint where);
    void ScrollWheel(BWindow* window, BPoint where, float dx, float dy);

    // Keys, to the active window. Type sends one key press per UTF-8 character; PressKey one
    // press of a key by its first byte (B_LEFT_ARROW, B_ENTER, 'q', ...). The modifiers are held
    // for those keys only. Modifier keys change only once the windows have handled the keys
    // sent before, so that modifiers() tells a key's handler what its message does; a user
    // who types slowly does the same. B_COMMAND_KEY is
    // pressed as Ctrl is on this platform, so it comes with B_CONTROL_KEY.
    void Type(const char* text, uint32 modifiers = 0);
    void PressKey(uint32 byte, uint32 modifiers = 0);
    // One press of the key at place `key` on the keyboard (its USB HID usage code) that types
    // `byte`: a function key (B_FUNCTION_KEY at B_F1_KEY ...) or a key of the keypad ('+' at
    // B_KEYPAD_PLUS_KEY), which PressKey cannot tell from its twin.
    void PressKeyAt(int32 key, uint32 byte, uint32 modifiers = 0);
    // Holds modifier keys down until the next call changes them (0 releases all), once the
    // keys sent before have been handled.
    void HoldModifiers(uint32 modifiers);

    // What a user does to a window's frame: clicks its title bar, its close box, drags its
    // border or title bar, drops files from the desktop on it.
    void Activate(BWindow* window);
    // The desktop's minimise button (none for B_NOT_MINIMIZABLE): the window leaves the
    // screen until it is activated.
    void Minimize(BWindow* window);
    void Close(BWindow* window);
    void Resize(BWindow* window, float width, float height);
    void MoveTo(BWindow* window, BPoint screenWhere);
    void DropFiles(BWindow* window, const std::vector<std::string>& paths);

    // Waits until every looper's queue is empty and none is handling a message, and every
    // frame handed to the display has been presented. A looper whose thread waits in
    // BAlert::Go for an answer counts as idle once it has drawn what it changed, so that a
    // test can wait for idle and then answer the alert. False when that took longer than
    // `timeout`.
    bool WaitUntilIdle(bigtime_t timeout = 10000000) const;
    // Waits until `condition` holds, checking it now and then; false after `timeout`.
    bool WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 10000000) const;

    // Whether the window is shown and not minimised, as the desktop has it.
    bool IsOnScreen(BWindow* window) const;
    // The colour a window shows at a point of its own (units: at scale 2 the first of the
    // unit's four pixels), from its last presented frame; outside it, transparent black.
    rgb_color Pixel(BWindow* window, BPoint where) const;
    bool ReadFrame(BWindow* window, DisplayFrame* frame) const;
    // PNG files of a window's content, and of the whole screen: every visible window at its
    // frame, bottom to top, over the background colour (HeadlessScreen's SaveWindow and
    // SaveScreen).
    status_t SaveWindow(BWindow* window, const char* path) const;
    status_t SaveScreen(const char* path, rgb_color background = make_color(96, 112, 128)) const;

    std::string ClipboardText() const;
    void SetClipboardText(const std::string& text) const;

private:
    BPoint ToScreen(BWindow* window, BPoint where) const;
    BPoint ToDisplay(BWindow* window, BPoint where) const;
    void InjectMouse(DisplayEvent::Kind kind, BPoint displayWhere, uint32 buttons);
    void ChangeModifiers(uint32 modifiers);
};
