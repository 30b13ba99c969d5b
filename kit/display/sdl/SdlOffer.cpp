// The sdl display offers itself to Display::Current as the desktop's display, which it opens
// from the main thread when a display can be opened. Only the desktop program (and the tests of
// the sdl display) link this library; nothing calls into this file: the library's link options
// name kit_sdl_display_offer, so that every program that links the library keeps it.

#include "kit/display/Display.h"
#include "kit/display/sdl/SdlDisplay.h"

namespace {

Display* OpenSdl()
{
    return SdlDisplay::Open();
}

} // namespace

extern "C" {
extern const bool kit_sdl_display_offer;
const bool kit_sdl_display_offer = (Display::OfferDesktop(&OpenSdl), true);
}
