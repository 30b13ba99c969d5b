#pragma once

#include "kit/support/SupportDefs.h"

#include <cstdint>

typedef int32 thread_id;

// A timeout that never expires.
constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// Thread priorities. Loopers accept them for the API's shape; every thread runs at the
// platform's normal priority.
enum {
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120,
};

// Blocks the calling thread for at least the given number of microseconds. Returns B_OK.
status_t snooze(bigtime_t microseconds);

// Microseconds on a clock that only moves forward, counted from an arbitrary start.
bigtime_t system_time();

// With nullptr, the id of the calling thread: a small positive number, unique within the
// process and never reused. Looking threads up by name is not supported and yields
// B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
