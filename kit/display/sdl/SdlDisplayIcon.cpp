// The program's icon on the OS windows.

#include "kit/display/sdl/SdlDisplay.h"

#include <SDL.h>

// Copies a window record's icon into a temporary ARGB surface for SDL, unless the record has none
// or the same icon object was already taken.
void SdlDisplay::ApplyIcon(Native& native, const WindowRecord& record)
{
    if (record.icon == nullptr || record.icon == native.icon)
        return;
    const DisplayFrame& icon = *record.icon;
    // Noted before the checks below, so an empty icon or failed surface is not retried on every
    // change.
    native.icon = record.icon;
    if (icon.width <= 0 || icon.height <= 0)
        return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    // A frame's pixels are premultiplied; a window icon's are not.
    for (int32 y = 0; y < icon.height; y++) {
        // The pitch counts bytes and may include padding.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<size_t>(y) * surface->pitch);
        for (int32 x = 0; x < icon.width; x++) {
            const rgb_color colour = icon.PixelAt(x, y);
            // Opaque red becomes 0xFFFF0000.
            row[x] = (Uint32(colour.alpha) << 24) | (Uint32(colour.red) << 16) |
                     (Uint32(colour.green) << 8) | Uint32(colour.blue);
        }
    }
    SDL_SetWindowIcon(native.window, surface);
    // SDL keeps its own copy of the icon.
    SDL_FreeSurface(surface);
}
