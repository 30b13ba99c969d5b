#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A one-way gate between threads: Wait blocks until Signal has been called (or until a minute
// has passed, so that a broken loop fails the test instead of hanging it).
class Latch {
public:
    void Signal()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fSet = true;
        }
        fChanged.notify_all();
    }

    bool Wait()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        return fChanged.wait_for(lock, std::chrono::minutes(1), [this] { return fSet; });
    }

    bool IsSet()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fSet;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fSet = false;
};
