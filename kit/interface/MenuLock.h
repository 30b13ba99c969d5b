#pragma once

#include <mutex>

// The lock around the data of every menu: item lists, labels, shortcuts and states. An open
// menu is drawn in a window of its own, in that window's thread, while the window that owns
// the menu bar may change a label or add an item in its thread; both take this lock for as
// long as they read or change menu data, and never while they lock a window.
class MenuLock {
public:
    MenuLock() { Mutex().lock(); }
    ~MenuLock() { Mutex().unlock(); }
    MenuLock(const MenuLock&) = delete;
    MenuLock& operator=(const MenuLock&) = delete;

    static std::recursive_mutex& Mutex();
};
