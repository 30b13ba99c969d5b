#pragma once

#include "kit/support/SupportDefs.h"

#include <string>

// What went wrong with a file, in words a user reads after "cannot write 'NAME': ": the
// storage errors that making and writing a file give, and "input/output error" for the rest.
std::string FileErrorText(status_t status);
