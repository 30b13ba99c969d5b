#pragma once

// The number fields of the constants window as a user meets them: clicking into one, retyping
// its text, pressing Enter. Builds on VordaneSession.

#include "VordaneSession.h"

#include "kit/interface/InterfaceDefs.h"

namespace constant_fields {

// Where a field lies in the constants window: the middle of its frame.
inline BPoint FieldCentre(VordaneSession& s, const char* name)
{
    BPoint centre;
    EXPECT_TRUE(s.dataWindow->Lock());
    if (BView* field = s.dataWindow->FindView(name)) {
        BRect frame = field->ConvertToWindow(field->Bounds());
        centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }
    s.dataWindow->Unlock();
    return centre;
}

// Clicks into a field and replaces its whole text by typing.
inline void Retype(VordaneSession& s, const char* name, const char* text)
{
    s.driver.Click(s.dataWindow, FieldCentre(s, name));
    s.Idle();
    s.driver.PressKey('a', B_COMMAND_KEY);
    s.driver.PressKey(B_BACKSPACE);
    s.driver.Type(text);
    s.Idle();
}

inline void PressEnterIn(VordaneSession& s, const char* name)
{
    s.driver.Click(s.dataWindow, FieldCentre(s, name));
    s.Idle();
    s.driver.PressKey(B_ENTER);
    s.Idle();
}

} // namespace constant_fields
