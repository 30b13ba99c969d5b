#pragma once

#include "kit/interface/Window.h"

class BTextView;

// A small modal window for typing one complex number as a real and an imaginary part.
//
// OK takes the two texts only when each reads whole as a number within [-100, 100], the range
// the constants window accepts. It then posts a message of resultCode, holding the parts as
// the doubles "real" and "imag", to resultTarget when one is set, and closes. Otherwise it
// shows the "invalid parm" alert and hands the real field back to the user with its text
// selected, also when the alert's closing activates the dialog again. Cancel closes without a
// word.
//
// resultTarget is addressed through the kit's registry of live loopers, so a target that has
// quit in the meantime just does not get the message.
class InputComplexDialog : public BWindow {
public:
    InputComplexDialog();

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    void WindowActivated(bool active) override;

    int32 resultCode;
    BLooper* resultTarget;
    BTextView* realField;
    BTextView* imagField;

private:
    void Accept();
    BTextView* AddField(BRect frame, const char* name);

    // Set by a refused OK: the next activation selects the real field's whole text instead
    // of its first three characters.
    bool fRefused;
};
