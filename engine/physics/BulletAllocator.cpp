#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

namespace sc {
namespace {

BlockPool& Pool() {
  static BlockPool* pool = new BlockPool("Bullet");  // never destroyed: Bullet may free late
  return *pool;
}

void* Allocate(size_t size) { return Pool().Allocate(size); }
void Free(void* p) { Pool().Free(p); }

}  // namespace

void InstallBulletAllocator() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    // Room for a busy scene's peaks from the start (about half a megabyte): collision pairs
    // between compound bodies come and go all through play, and each brings small arrays of
    // its own (hash tables, child algorithms, manifold lists). A new peak met from the pool
    // costs no allocation in the step.
    struct Room {
      size_t size, count;
    };
    constexpr Room kRoom[] = {{16, 1024}, {32, 1024}, {64, 1024}, {128, 512},
                              {256, 256}, {512, 128}, {1024, 64}, {2048, 32}};
    for (const Room& r : kRoom) Pool().Reserve(r.size, r.count);
    return true;
  }();
  (void)installed;
}

BlockPool& BulletPool() {
  InstallBulletAllocator();
  return Pool();
}

}  // namespace sc
