#pragma once

// For the tests that open real windows through SDL. A real display, once chosen, serves the
// whole process, and the other tests need the headless one; so such a test opens its windows
// only when it was asked for by name, as CTest and the Xvfb suite run it, or when
// VORDANE_REQUIRE_SDL is set (the Xvfb suite sets it), which also makes a missing display a
// failure rather than a skip.

#include <gtest/gtest.h>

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

} // namespace window_test
