#pragma once

struct SDL_Window;

// What the sdl display needs of X11 below SDL. These live apart from SdlDisplay because Xlib's
// headers name a type Display, as the kit does.

// Makes Xlib's protocol errors a logged line instead of the end of the program. Call it before
// SDL opens its X connection, so that SDL's own handler passes errors on to this one.
void SdlX11CatchErrors();

// The descriptor of the X connection that SDL made the window on, or -1 when the window is not
// on X11.
int SdlX11ConnectionFd(SDL_Window* window);
