// Key translation: SDL's modifier state, key presses and typed text turned into the kit's
// modifiers and key messages.

#include "kit/display/sdl/SdlDisplayKeys.h"

#include "kit/display/sdl/SdlDisplay.h"

#include <algorithm>
#include <cstring>

namespace {

// The byte a key that types no character sends, or 0 for keys that type text.
int32 SpecialByte(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
        return B_LEFT_ARROW;
    case SDLK_RIGHT:
        return B_RIGHT_ARROW;
    case SDLK_UP:
        return B_UP_ARROW;
    case SDLK_DOWN:
        return B_DOWN_ARROW;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return B_ENTER;
    case SDLK_BACKSPACE:
        return B_BACKSPACE;
    case SDLK_DELETE:
        return B_DELETE;
    case SDLK_TAB:
        return B_TAB;
    case SDLK_ESCAPE:
        return B_ESCAPE;
    case SDLK_HOME:
        return B_HOME;
    case SDLK_END:
        return B_END;
    case SDLK_PAGEUP:
        return B_PAGE_UP;
    case SDLK_PAGEDOWN:
        return B_PAGE_DOWN;
    case SDLK_INSERT:
        return B_INSERT;
    default:
        if ((key >= SDLK_F1 && key <= SDLK_F12) || key == SDLK_PRINTSCREEN ||
            key == SDLK_SCROLLLOCK || key == SDLK_PAUSE)
            return B_FUNCTION_KEY;
        return 0;
    }
}

} // namespace

uint32 ModifiersFrom(SDL_Keymod mod)
{
    uint32 result = 0;
    if (mod & KMOD_LSHIFT)
        result |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
    if (mod & KMOD_RSHIFT)
        result |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
    if (mod & KMOD_LALT)
        result |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
    if (mod & KMOD_RALT)
        result |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
#ifdef __APPLE__
    // Cmd is the shortcut key; Ctrl is Control only.
    if (mod & KMOD_LGUI)
        result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
    if (mod & KMOD_RGUI)
        result |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
    if (mod & KMOD_LCTRL)
        result |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    if (mod & KMOD_RCTRL)
        result |= B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
#else
    // Ctrl is the shortcut key, and still the control key; the Windows key is the menu key.
    if (mod & KMOD_LCTRL)
        result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    if (mod & KMOD_RCTRL)
        result |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY | B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
    if (mod & KMOD_GUI)
        result |= B_MENU_KEY;
#endif
    if (mod & KMOD_CAPS)
        result |= B_CAPS_LOCK;
    if (mod & KMOD_NUM)
        result |= B_NUM_LOCK;
    return result;
}

uint32 SdlDisplay::Modifiers() const
{
    return fModifiers.load();
}

void SdlDisplay::SendKey(int32 window, bool down, const char* bytes, int32 numBytes, int32 key,
                         int32 rawChar)
{
    DisplayEvent out;
    out.kind = down ? DisplayEvent::kKeyDown : DisplayEvent::kKeyUp;
    out.numBytes = std::min<int32>(numBytes, sizeof(out.bytes) - 1);
    std::memcpy(out.bytes, bytes, out.numBytes);
    out.key = key;
    out.rawChar = rawChar;
    out.modifiers = Modifiers();
    Deliver(window, out);
}

void SdlDisplay::HandleKey(const SDL_Event& event)
{
    int32 window = WindowForSdl(event.key.windowID);
    if (window == 0)
        window = ActiveWindow();
    if (window == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    SDL_Keycode code = event.key.keysym.sym;
    int32 key = event.key.keysym.scancode;
    int32 special = SpecialByte(code);
    if (special != 0) {
        char byte = static_cast<char>(special);
        SendKey(window, down, &byte, 1, key, special);
        return;
    }
    if (code <= 0 || code >= 0x80) {
        // The keypad's keys have codes of their own but type their characters through
        // SDL_TEXTINPUT like the others; the text must come with the keypad key's place, which
        // tells keypad + from the + of the main block.
        if (down) {
            fSwallowText = false;
            fTextKey = key;
        }
        return;
    }
    // Printable keys type through SDL_TEXTINPUT, which follows; with Ctrl, Alt or Cmd held
    // there may be no text, so such a press is sent at once with the key's own character.
    uint16 mod = event.key.keysym.mod;
    bool chord = (mod & (KMOD_CTRL | KMOD_LALT | KMOD_GUI)) != 0;
    char character = static_cast<char>(code);
    if ((mod & KMOD_SHIFT) != 0 && character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    if (!down) {
        SendKey(window, false, &character, 1, key, static_cast<int32>(code));
        return;
    }
    if (chord) {
        fSwallowText = true;
        SendKey(window, true, &character, 1, key, static_cast<int32>(code));
    } else {
        fSwallowText = false;
        fTextKey = key;
    }
}

void SdlDisplay::HandleText(const SDL_Event& event)
{
    if (fSwallowText) {
        fSwallowText = false;
        return;
    }
    int32 window = WindowForSdl(event.text.windowID);
    if (window == 0)
        window = ActiveWindow();
    if (window == 0)
        return;
    const char* text = event.text.text;
    size_t length = std::strlen(text);
    // One key message per UTF-8 character.
    for (size_t i = 0; i < length;) {
        size_t size = 1;
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xf0)
            size = 4;
        else if (lead >= 0xe0)
            size = 3;
        else if (lead >= 0xc0)
            size = 2;
        size = std::min(size, length - i);
        int32 raw = size == 1 ? lead : 0;
        if (raw >= 'A' && raw <= 'Z')
            raw = raw - 'A' + 'a';
        SendKey(window, true, text + i, static_cast<int32>(size), fTextKey, raw);
        i += size;
    }
}
