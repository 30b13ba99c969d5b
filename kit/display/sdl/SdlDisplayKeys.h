#pragma once

#include "kit/support/SupportDefs.h"

#include <SDL.h>

// The kit's modifier keys (B_SHIFT_KEY, B_COMMAND_KEY, ...) held in SDL's modifier state. Input
// events of every kind carry them, so the files that take in SDL's events share it.
uint32 ModifiersFrom(SDL_Keymod mod);
