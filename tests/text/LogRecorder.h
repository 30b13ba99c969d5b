#pragma once

#include <string>
#include <vector>

// The log, as these tests see it: every text and 64-bit number that the code under test hands
// to Write is kept here in order, numbers written in decimal.
std::vector<std::string>& LoggedEntries();
