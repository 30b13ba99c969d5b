#pragma once

#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

class BWindow;

struct screen_id {
    int32 id;
};

extern const screen_id B_MAIN_SCREEN_ID;

// The screen the windows are shown on. There is one: the main screen of the display in use
// (the real one, or the headless display's screen of a chosen size).
class BScreen {
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
    explicit BScreen(BWindow* window);

    bool IsValid() const;
    status_t SetToNext();
    screen_id ID() const;

    // The whole screen in screen coordinates, with inclusive edges: (0, 0, 1023, 767) for a
    // screen of 1024 by 768 pixels.
    BRect Frame() const;
    color_space ColorSpace() const;

    // The index of the palette colour nearest to the given one (alpha is not compared). A
    // colour of the palette maps to its own index.
    uint8 IndexForColor(rgb_color color) const;
    uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) const;
    rgb_color ColorForIndex(uint8 index) const;
    uint8 InvertIndex(uint8 index) const;
    // The 256-colour palette, the same as system_colors().
    const color_map* ColorMap() const;

private:
    bool fValid;
};
