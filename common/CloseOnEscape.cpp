/*
 * Matches a key-down message's bytes against Escape and posts the window a quit request.
 */
#include "common/CloseOnEscape.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Window.h"

bool CloseOnEscape(BWindow* window, const BMessage* message)
{
    const char* bytes = nullptr;
    // Checking the terminator rejects longer strings that merely start with Escape.
    if (message->what != B_KEY_DOWN || message->FindString("bytes", &bytes) != B_OK ||
        bytes == nullptr || bytes[0] != B_ESCAPE || bytes[1] != '\0')
        return false;
    window->PostMessage(B_QUIT_REQUESTED);
    return true;
}
