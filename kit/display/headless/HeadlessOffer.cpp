// The headless display offers itself to Display::Current, which makes it, with a screen of 1280
// by 1024 pixels, in a program that has no desktop's display or cannot open it. Nothing calls
// into this file: the library's link options name kit_headless_display_offer, so that every
// program that links the library keeps it.

#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"

namespace {

Display* MakeHeadless()
{
    return new HeadlessDisplay(1280, 1024);
}

} // namespace

extern "C" {
extern const bool kit_headless_display_offer;
const bool kit_headless_display_offer = (Display::OfferHeadless(&MakeHeadless), true);
}
