#pragma once

// Every window runs in a thread of its own, and glibc's allocator gives each new thread an
// arena of its own, up to eight for each core. A window's frames and caches are then freed
// into an arena that no later window may use, and on a machine of many cores a program that
// opens and closes windows keeps several times the memory it uses. Few arenas, shared by all
// threads, let a new window reuse what a closed one gave back. Called once, by the first
// application; a MALLOC_ARENA_MAX set in the environment is left to rule.
void LimitMemoryArenas();
