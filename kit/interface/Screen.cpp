/*
 * Answers questions about the one main screen. Colour queries go to the shared system_colors()
 * table whether or not the object is valid; Frame asks the current Display each time, so nothing
 * is cached here.
 */
#include "kit/interface/Screen.h"

#include "kit/display/Display.h"
#include "kit/interface/ColorMap.h"

const screen_id B_MAIN_SCREEN_ID = {0};

// Any other id makes the object invalid, though ID() still returns the main screen's.
BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

// The window is not looked at, so even null gives a valid screen.
BScreen::BScreen(BWindow*) : fValid(true) {}

bool BScreen::IsValid() const
{
    return fValid;
}

status_t BScreen::SetToNext()
{
    // There is only the main screen.
    return B_ERROR;
}

screen_id BScreen::ID() const
{
    return B_MAIN_SCREEN_ID;
}

BRect BScreen::Frame() const
{
    if (!fValid)
        return BRect();
    // The program's screen is in units, as its windows are.
    Display& display = Display::Current();
    return display.Scale().FromDisplay(display.ScreenFrame());
}

color_space BScreen::ColorSpace() const
{
    return B_RGB32;
}

uint8 BScreen::IndexForColor(rgb_color color) const
{
    return IndexForColorInMap(system_colors(), color);
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const
{
    return IndexForColor(make_color(red, green, blue, alpha));
}

rgb_color BScreen::ColorForIndex(uint8 index) const
{
    return system_colors()->color_list[index];
}

uint8 BScreen::InvertIndex(uint8 index) const
{
    return system_colors()->inversion_map[index];
}

const color_map* BScreen::ColorMap() const
{
    return system_colors();
}
