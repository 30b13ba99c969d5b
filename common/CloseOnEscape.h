#pragma once

class BMessage;
class BWindow;

// Escape closes a dialog or a help window as its close box does: when `message` is a press of
// Escape alone, asks `window` to close (B_QUIT_REQUESTED) and answers true, so that the caller
// dispatches it no further.
bool CloseOnEscape(BWindow* window, const BMessage* message);
