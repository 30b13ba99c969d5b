#include "kit/app/MemoryArenas.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The main thread's arena and three more: windows draw in parallel without all waiting on
// one lock, and memory freed by one window's thread is soon reused by another's.
constexpr int kArenas = 4;

} // namespace

void LimitMemoryArenas()
{
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    const char* chosen = std::getenv("MALLOC_ARENA_MAX");
    if (chosen == nullptr || chosen[0] == '\0')
        mallopt(M_ARENA_MAX, kArenas);
#endif
}
