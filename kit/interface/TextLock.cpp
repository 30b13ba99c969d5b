/*
 * Hands out one heap-allocated mutex that no static destructor removes.
 */
#include "kit/interface/TextLock.h"

std::recursive_mutex& TextLock::Mutex()
{
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}
