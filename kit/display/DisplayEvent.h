#pragma once

#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <string>
#include <vector>

// One input or window event as a display reports it, before the window layer turns it into a
// message. Mouse positions are in the window's coordinates (the content's left top pixel is
// (0, 0)); frames are in screen coordinates.
struct DisplayEvent {
    enum Kind {
        kMouseDown,
        kMouseUp,
        kMouseMoved,
        kMouseWheel,
        kKeyDown,
        kKeyUp,
        kActivated,
        kFrameChanged,
        kCloseRequested,
        kFilesDropped,
        // The display no longer holds what the window last presented: the window is to draw
        // all of itself again.
        kRedrawNeeded,
    };

    Kind kind = kMouseMoved;
    BPoint where;
    uint32 buttons = 0;
    uint32 modifiers = 0;
    int32 clicks = 0;
    // Wheel steps; positive is down and right.
    float wheelX = 0;
    float wheelY = 0;

    // Keys: one UTF-8 character, or a single byte for keys that type none (B_LEFT_ARROW, ...);
    // the key's position code; the character the key types without modifiers.
    char bytes[8] = {};
    int32 numBytes = 0;
    int32 key = 0;
    int32 rawChar = 0;

    bool active = false;
    BRect frame;
    std::vector<std::string> paths;
};
