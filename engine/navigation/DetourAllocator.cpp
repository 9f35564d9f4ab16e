/*
 * Gives Detour allocation hooks backed by one process-wide BlockPool, created on first use.
 */
#include "engine/navigation/DetourAllocator.h"

#include <DetourAlloc.h>

namespace sc {
namespace {

BlockPool& Pool() {
  static BlockPool* pool = new BlockPool("Detour");  // never destroyed: Detour may free late
  return *pool;
}

void* Allocate(size_t size, dtAllocHint) { return Pool().Allocate(size); }
void Free(void* p) { Pool().Free(p); }

}  // namespace

void InstallDetourAllocator() {
  static const bool installed = [] {
    // Must precede Detour's first allocation; otherwise blocks from its default allocator would be
    // freed into this pool.
    dtAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)installed;
}

BlockPool& DetourPool() {
  InstallDetourAllocator();
  return Pool();
}

}  // namespace sc
