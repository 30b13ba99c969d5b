#pragma once

#include <mutex>

// The process-wide lock around all text work. Cairo's FreeType face cache is not safe when
// several threads lay out or draw text at once (it can evict a face another thread is using),
// so every pango call in the kit (layout, measuring, drawing glyphs, releasing text objects)
// runs while one TextLock is held. Shapes do not take it and stay fully parallel.
//
// The lock is recursive, so code holding it may call other text functions of the kit.
class TextLock {
public:
    TextLock() { Mutex().lock(); }
    ~TextLock() { Mutex().unlock(); }
    TextLock(const TextLock&) = delete;
    TextLock& operator=(const TextLock&) = delete;

    // The mutex itself lives until the process ends, so threads that exit during shutdown can
    // still take it to release their text objects.
    static std::recursive_mutex& Mutex();
};
