/*
 * Keeps a list of windows with their rates and next due times, and a worker thread that posts to
 * those due and sleeps until the next is. One mutex guards the list, the thread handle and the
 * generation number. Callers change them under it, then notify the condition variable so that the
 * thread looks again.
 */
#include "kit/interface/PulseTimer.h"

#include "kit/app/AppDefs.h"
#include "kit/app/OS.h"
#include "kit/interface/Window.h"

#include <algorithm>

PulseTimer& PulseTimer::Default()
{
    // Never destroyed: windows may leave it during the program's exit.
    static PulseTimer* timer = new PulseTimer;
    return *timer;
}

void PulseTimer::Add(BWindow* window, bigtime_t rate)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // A window already registered keeps its rate; only SetRate changes it.
        for (const Entry& entry : fEntries) {
            if (entry.window == window)
                return;
        }
        fEntries.push_back(Entry{window, rate, system_time() + rate});
        if (!fThread.joinable()) {
            uint64_t generation = ++fGeneration;
            fThread = std::thread([this, generation] { Run(generation); });
        }
    }
    fChanged.notify_all();
}

void PulseTimer::SetRate(BWindow* window, bigtime_t rate)
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        for (Entry& entry : fEntries) {
            if (entry.window == window) {
                entry.rate = rate;
                entry.next = system_time() + rate;
            }
        }
    }
    fChanged.notify_all();
}

void PulseTimer::Remove(BWindow* window)
{
    // Joined after the lock is released: Run needs the mutex to see the new generation, so joining
    // under it would deadlock.
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = std::remove_if(fEntries.begin(), fEntries.end(),
                                 [window](const Entry& entry) { return entry.window == window; });
        if (it == fEntries.end())
            return;
        fEntries.erase(it, fEntries.end());
        if (fEntries.empty() && fThread.joinable()) {
            // An Add before the join ends may start another thread; its higher number still tells
            // the old one to stop.
            ++fGeneration;
            finished = std::move(fThread);
        }
    }
    fChanged.notify_all();
    if (finished.joinable())
        finished.join();
}

void PulseTimer::Run(uint64_t generation)
{
    std::unique_lock<std::mutex> lock(fMutex);
    while (generation == fGeneration) {
        bigtime_t now = system_time();
        bigtime_t wake = now + 1000000;
        for (Entry& entry : fEntries) {
            if (entry.rate <= 0)
                continue;
            if (entry.next <= now) {
                // Posting only queues; it never waits for the window, which cannot be deleted
                // while this holds the mutex that Remove takes.
                entry.window->PostMessage(B_PULSE);
                // Counted from now, so late pulses are not made up: rate 500000, due at 1000000
                // but seen at 1700000, gives one pulse and then 2200000.
                entry.next = now + entry.rate;
            }
            wake = std::min(wake, entry.next);
        }
        // Sleeps between 1000 microseconds and one second, releasing the mutex meanwhile.
        fChanged.wait_for(lock, std::chrono::microseconds(std::max<bigtime_t>(wake - now, 1000)));
    }
}
