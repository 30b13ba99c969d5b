#pragma once

#include "kit/support/SupportDefs.h"

// The two kinds of plane window, as bits: which windows a key, press or wheel binding acts in
// (PlaneBindings) and which windows offer a menu command (WindowCommands).
enum : uint32 {
    kDomainWindow = 1,
    kImageWindow = 2,
    kBothPlaneWindows = kDomainWindow | kImageWindow,
};
