#pragma once

#include "kit/support/SupportDefs.h"

struct SDL_Window;

// Tells an X11 window manager which of its buttons and functions a window has, from the
// window's flags (B_NOT_MINIMIZABLE, B_NOT_ZOOMABLE, B_NOT_RESIZABLE, B_NOT_CLOSABLE,
// B_NOT_MOVABLE). SDL has no call for this; on other desktops it does nothing. Call it before
// the window is first shown.
void SetDesktopFunctions(SDL_Window* window, uint32 flags);

// Marks a window the desktop has not yet shown as modal (_NET_WM_STATE_MODAL), so that with its
// dialog type and its owner it reads as a modal dialog of that window. Nothing on other desktops.
void MarkModal(SDL_Window* window);
