#pragma once

#include "kit/interface/InterfaceDefs.h"
#include "kit/support/SupportDefs.h"

// The keys that close a dialog or a help window as its close box does, for the tests that press
// each of them in turn.
struct CloseKey {
    const char* name;
    uint32 byte;
    uint32 modifiers;
};

inline constexpr CloseKey kCloseKeys[] = {{"Escape", B_ESCAPE, 0}, {"Ctrl+W", 'w', B_COMMAND_KEY}};
