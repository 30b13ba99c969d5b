#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/support/SupportDefs.h"

// Constants shared by windows, views and the keyboard and mouse.

// The first byte KeyDown receives for keys that type no character.
enum {
    B_HOME = 0x01,
    B_END = 0x04,
    B_INSERT = 0x05,
    B_BACKSPACE = 0x08,
    B_TAB = 0x09,
    B_ENTER = 0x0a,
    B_RETURN = 0x0a,
    B_PAGE_UP = 0x0b,
    B_PAGE_DOWN = 0x0c,
    B_FUNCTION_KEY = 0x10,
    B_ESCAPE = 0x1b,
    B_LEFT_ARROW = 0x1c,
    B_RIGHT_ARROW = 0x1d,
    B_UP_ARROW = 0x1e,
    B_DOWN_ARROW = 0x1f,
    B_SPACE = 0x20,
    B_DELETE = 0x7f,
};

// The "key" field of a key message is the key's position on the keyboard, independent of the
// layout: its USB HID usage code. The function keys, which all type B_FUNCTION_KEY, are told
// apart by it.
enum {
    B_F1_KEY = 0x3a,
    B_F2_KEY,
    B_F3_KEY,
    B_F4_KEY,
    B_F5_KEY,
    B_F6_KEY,
    B_F7_KEY,
    B_F8_KEY,
    B_F9_KEY,
    B_F10_KEY,
    B_F11_KEY,
    B_F12_KEY,
    B_PRINT_KEY,
    B_SCROLL_KEY,
    B_PAUSE_KEY,
};

// The keypad's keys that type the same bytes as keys of the main block, told apart by their
// "key" field.
enum {
    B_KEYPAD_MINUS_KEY = 0x56,
    B_KEYPAD_PLUS_KEY = 0x57,
};

// Modifier bits, as modifiers() and the "modifiers" field of input messages report them.
// Ctrl is the shortcut key: it sets B_COMMAND_KEY together with B_CONTROL_KEY. Alt (Option)
// sets B_OPTION_KEY. On macOS Cmd sets B_COMMAND_KEY and Ctrl sets B_CONTROL_KEY alone.
enum {
    B_SHIFT_KEY = 0x00000001,
    B_COMMAND_KEY = 0x00000002,
    B_CONTROL_KEY = 0x00000004,
    B_CAPS_LOCK = 0x00000008,
    B_SCROLL_LOCK = 0x00000010,
    B_NUM_LOCK = 0x00000020,
    B_OPTION_KEY = 0x00000040,
    B_MENU_KEY = 0x00000080,
    B_LEFT_SHIFT_KEY = 0x00000100,
    B_RIGHT_SHIFT_KEY = 0x00000200,
    B_LEFT_COMMAND_KEY = 0x00000400,
    B_RIGHT_COMMAND_KEY = 0x00000800,
    B_LEFT_CONTROL_KEY = 0x00001000,
    B_RIGHT_CONTROL_KEY = 0x00002000,
    B_LEFT_OPTION_KEY = 0x00004000,
    B_RIGHT_OPTION_KEY = 0x00008000,
};

// The state of the modifier keys now, whichever thread asks.
uint32 modifiers();

// Mouse buttons, as GetMouse and the "buttons" field report them.
enum {
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04,
};
constexpr uint32 B_MOUSE_BUTTON(int n)
{
    return 1u << (n - 1);
}

// How the pointer moved relative to the view that MouseMoved is called for.
enum { B_ENTERED_VIEW = 0, B_INSIDE_VIEW, B_EXITED_VIEW, B_OUTSIDE_VIEW };

// Resizing modes: what each edge of a view keeps when its parent changes size. The mode holds
// one rule per edge: the left and right edges keep their distance to the parent's left edge,
// its right edge, or stay put relative to its centre; top and bottom likewise.
enum {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x1010,
    B_FOLLOW_RIGHT = 0x2020,
    B_FOLLOW_LEFT_RIGHT = 0x1020,
    B_FOLLOW_H_CENTER = 0x3030,
    B_FOLLOW_TOP = 0x0101,
    B_FOLLOW_BOTTOM = 0x0202,
    B_FOLLOW_TOP_BOTTOM = 0x0102,
    B_FOLLOW_V_CENTER = 0x0303,
    B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags. They occupy bits of their own so that they never mix with a resizing mode.
enum {
    B_FULL_UPDATE_ON_RESIZE = 0x80000000u,
    B_WILL_DRAW = 0x20000000,
    B_PULSE_NEEDED = 0x10000000,
    B_NAVIGABLE_JUMP = 0x08000000,
    B_FRAME_EVENTS = 0x04000000,
    B_NAVIGABLE = 0x02000000,
    B_SUBPIXEL_PRECISE = 0x01000000,
    B_DRAW_ON_CHILDREN = 0x00800000,
    B_INPUT_METHOD_AWARE = 0x00400000,
};

// Window kinds. A type stands for a look (the frame around the content) and a feel (how the
// window stacks and whether it blocks others).
enum window_type {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
    // A borderless window with no title bar.
    B_NO_BORDER_WINDOW = 19,
};

enum window_look {
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7,
};

// B_MODAL_APP_WINDOW_FEEL keeps a window above the application's other windows, which take no
// mouse or key input while it is shown. B_FLOATING_ALL_WINDOW_FEEL keeps a window above every
// other window; with B_NO_BORDER_WINDOW_LOOK and B_AVOID_FOCUS it is what a menu opens in.
enum window_feel {
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_APP_WINDOW_FEEL = 1,
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_ALL_WINDOW_FEEL = 6,
};

// Window flags.
enum {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_AVOID_FRONT = 0x00000080,
    // The window is never made the active window: keys keep going to the window that has them.
    B_AVOID_FOCUS = 0x00002000,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_OUTLINE_RESIZE = 0x00001000,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

// Workspaces. There is one workspace; the argument is kept for the API's shape.
enum : uint32 {
    B_CURRENT_WORKSPACE = 0,
    B_ALL_WORKSPACES = 0xffffffff,
};

// An 8 x 8 one-bit pattern: a set bit paints the high colour, a clear bit the low colour. The
// pattern is aligned to the window, so neighbouring shapes continue it without a seam.
struct pattern {
    uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// The colour of a view that paints no background of its own.
extern const rgb_color B_TRANSPARENT_COLOR;
