#pragma once
// Detour's memory (meshes, queries, the crowd, their per-step scratch) through a BlockPool, so
// that agents moving in a steady scene cost no heap allocation. Installed once, before the
// first navigation mesh or query is made.
#include "engine/core/BlockPool.h"

namespace sc {

// Routes Detour's allocations through the pool (once; later calls do nothing).
void InstallDetourAllocator();
// The pool Detour allocates from (installing it if needed).
BlockPool& DetourPool();

}  // namespace sc
