#include "kit/app/OS.h"

#include <atomic>
#include <chrono>
#include <thread>

status_t snooze(bigtime_t microseconds)
{
    if (microseconds <= 0)
        return B_OK;
    // A longer wait than this is forever for any caller, and the clock's arithmetic overflows
    // near the limit of its range.
    constexpr bigtime_t longest = bigtime_t(1) << 50;
    if (microseconds > longest)
        microseconds = longest;
    // sleep_until may wake early on some platforms, so sleep again until the time has passed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_until(end);
    return B_OK;
}

bigtime_t system_time()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

thread_id find_thread(const char* name)
{
    if (name != nullptr)
        return B_NAME_NOT_FOUND;
    static std::atomic<thread_id> lastId{0};
    thread_local const thread_id id = ++lastId;
    return id;
}
