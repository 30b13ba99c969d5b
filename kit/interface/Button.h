#pragma once

#include "kit/interface/Control.h"

// A push button. A click (press and release over the button) invokes it; so do Space and
// Enter while it has the focus. The window's default button, set with MakeDefault, also takes
// Enter from the rest of the window and is drawn with a heavier border.
class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    // Makes this the window's one default button, or stops it being that. A new default
    // button replaces the previous one, which is then drawn as an ordinary button again.
    virtual void MakeDefault(bool flag);
    bool IsDefault() const;

    void GetPreferredSize(float* width, float* height);
    void ResizeToPreferred();

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void WindowActivated(bool active) override;

private:
    void SetPressed(bool pressed);

    // Wanted before the button had a window; applied when it gets one.
    bool fWantsDefault;
    bool fTracking;
    bool fPressed;
};
