#pragma once

// For the tests that open real windows through SDL. A real display, once chosen, serves the
// whole process, and the other tests need the headless one; so such a test opens its windows
// only when it was asked for by name, as CTest and the Xvfb suite run it, or when
// VORDANE_REQUIRE_SDL is set (the Xvfb suite sets it), which also makes a missing display a
// failure rather than a skip.

#include "PngPixel.h"
#include "WindowTestSupport.h"

#include "kit/app/OS.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace window_test {

inline bool SdlRequired()
{
    const char* value = std::getenv("VORDANE_REQUIRE_SDL");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

// True when the test filter names the suite, as running the suite alone does.
inline bool RunAlone(const std::string& suite)
{
    return GTEST_FLAG_GET(filter).find(suite) != std::string::npos;
}

// Runs a shell command (xdotool, import) and says whether it succeeded.
inline bool RunCommand(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Looks at the screen (a screenshot saved as `shot`) until the pixel at a screen point has the
// colour, for up to five seconds.
inline bool WaitForScreenPixel(const std::string& shot, BPoint where, rgb_color expected)
{
    for (int attempt = 0; attempt < 20; attempt++) {
        if (!RunCommand("import -window root '" + shot + "'"))
            return false;
        rgb_color pixel = PngPixel(shot, static_cast<int>(where.x), static_cast<int>(where.y));
        if (pixel == expected)
            return true;
        std::printf("screenshot pixel at (%g, %g): %s\n", where.x, where.y,
                    ColorText(pixel).c_str());
        snooze(250000);
    }
    return false;
}

} // namespace window_test
