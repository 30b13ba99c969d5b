#pragma once

#include "kit/support/SupportDefs.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class BWindow;

// Posts B_PULSE to the windows whose views asked for pulses, each at its window's rate. One
// thread serves every window; it runs only while some window is registered, and the last
// window to leave waits for it to end, so no thread outlives the windows.
class PulseTimer {
public:
    static PulseTimer& Default();

    void Add(BWindow* window, bigtime_t rate);
    void SetRate(BWindow* window, bigtime_t rate);
    // Once this returns, no pulse is posted to the window any more.
    void Remove(BWindow* window);

private:
    struct Entry {
        BWindow* window;
        bigtime_t rate;
        bigtime_t next;
    };

    PulseTimer() = default;
    void Run(uint64_t generation);

    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<Entry> fEntries;
    std::thread fThread;
    // A thread runs while its generation is the current one.
    uint64_t fGeneration = 0;
};
