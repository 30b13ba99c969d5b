#include "kit/interface/MenuLock.h"

std::recursive_mutex& MenuLock::Mutex()
{
    // Never destroyed, so menus torn down at exit can still take it.
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}
