#pragma once

#include <functional>
#include <string>
#include <vector>

// The log as these tests see it: the log messages that `writes` sends through the log's Write
// family, each as its text followed by its number in decimal, in order. The messages are the
// real ones, posted to a running application object, so `writes` runs in a thread of its own.
std::vector<std::string> Logged(const std::function<void()>& writes);
