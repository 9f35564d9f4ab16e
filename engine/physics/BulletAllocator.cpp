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
    return true;
  }();
  (void)installed;
}

void KeepBulletRoom() {
  // Pairs between compound bodies come and go all through play, each with small arrays of its
  // own (hash tables, child algorithms, manifold lists, tree stacks), and pooled items bring
  // their bodies back into the world long after the scene was built. The room is a floor for
  // a busy scene's peaks (about a megabyte and a half) plus an eighth of what the scene already
  // uses in each size, since the peaks grow with the scene, so that they are met from the pool
  // rather than from malloc in the step.
  struct Room {
    size_t size, count;
  };
  constexpr Room kRoom[] = {{16, 256},  {32, 512},  {64, 1024},  {128, 2048},
                            {256, 512}, {512, 256}, {1024, 768}, {2048, 64}};
  BlockPool& pool = BulletPool();
  for (const Room& r : kRoom) pool.Reserve(r.size, r.count + pool.liveBlocks(r.size) / 8);
}

BlockPool& BulletPool() {
  InstallBulletAllocator();
  return Pool();
}

}  // namespace sc
