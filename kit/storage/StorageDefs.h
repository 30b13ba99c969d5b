#pragma once

#include "kit/support/SupportDefs.h"

// Open modes for BFile. Exactly one access mode, optionally combined with the creation and
// positioning flags. The values are our own; BFile maps them onto the host's open flags.
enum : uint32 {
    B_READ_ONLY = 0x0000,
    B_WRITE_ONLY = 0x0001,
    B_READ_WRITE = 0x0002,
    B_ACCESS_MODE_MASK = 0x0003,

    // Creates the file when it does not exist.
    B_CREATE_FILE = 0x0100,
    // Truncates an existing file to zero bytes.
    B_ERASE_FILE = 0x0200,
    // Creates a new file and fails with B_FILE_EXISTS when the entry already exists.
    B_FAIL_IF_EXISTS = 0x0400,
    // Starts the file position at the end of the file's data.
    B_OPEN_AT_END = 0x0800,
};
