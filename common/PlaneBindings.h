#pragma once

#include "common/PlaneWindows.h"
#include "kit/support/SupportDefs.h"

#include <functional>
#include <span>
#include <string>

class BMessage;
class BView;

enum class PlaneInput : uint8 {
    kKey,
    kPress, // a press of mouse buttons, held while the mouse moves
    kWheel,
};

enum class PlaneAction : uint8 {
    kZoomIn,
    kZoomOut,
    kNudge,      // moves the domain by (dx, dy) pixels
    kEditDomain, // drags the domain, or one of its handles to resize it
    kPan,        // drags the image, as its "Translate Domain" items move it, by any amount
    kShowKeys,   // opens the "Keys and Mouse" window
};

// One key or mouse action of the plane windows.
struct PlaneBinding {
    PlaneInput input;
    uint32 windows;
    PlaneAction action;
    // Keys: the first byte the key types, and its place on the keyboard (its "key" field), or
    // 0 where it may lie anywhere.
    uint32 byte = 0;
    int32 key = 0;
    // Presses: the buttons that must be down, or 0 for any.
    uint32 buttons = 0;
    // The modifier keys that must be held; others may be held too.
    uint32 modifiers = 0;
    // The wheel: -1 for a notch up (away from the user), 1 for a notch down.
    int32 notch = 0;
    // Nudges: how far, in pixels.
    float dx = 0;
    float dy = 0;
};

// The one table of the plane windows' keys and mouse actions. Both views find what to do in
// it, and the "Keys and Mouse" window lists it, so the list shows exactly what the code does.
// A look-up answers the first binding that fits, so a binding that needs more modifiers, or
// a key at a given place, comes before the plainer one it refines.
class PlaneBindings {
public:
    static std::span<const PlaneBinding> All();

    // The binding of a key press in a window of kind `window` (kDomainWindow or
    // kImageWindow); nullptr when the key does nothing there.
    static const PlaneBinding* ForKey(uint32 window, uint32 byte, int32 key, uint32 modifiers);
    // The same for the key message `view`'s window is handling (its "key" and "modifiers"
    // fields; the modifiers held now when it has none) and the bytes KeyDown was given.
    static const PlaneBinding* ForKeyDown(uint32 window, const BView* view, const char* bytes,
                                          int32 numBytes);
    // The binding of a press of the mouse, from the B_MOUSE_DOWN message `view`'s window is
    // handling.
    static const PlaneBinding* ForPress(uint32 window, const BView* view);
    // Counts a B_MOUSE_WHEEL_CHANGED message into `rest`, the part of a notch left over from
    // the wheel's earlier messages (a touchpad sends fractions), and calls `act` once for each
    // whole notch with the binding of that notch. False when the message is no wheel message.
    static bool TakeWheel(uint32 window, const BMessage* message, float* rest,
                          const std::function<void(const PlaneBinding&)>& act);

    // How the user does it ("Shift+Left arrow", "Wheel up", "Middle-button drag"), and what it
    // does ("Zoom in").
    static std::string Gesture(const PlaneBinding& binding);
    static std::string Meaning(const PlaneBinding& binding);
    // The whole list, as the "Keys and Mouse" window shows it: the bindings of both windows,
    // then the domain window's, then the image windows', one a line, each group ending with
    // the Ctrl shortcuts of the menu commands of those windows (common/WindowCommands).
    static std::string HelpText();
};
