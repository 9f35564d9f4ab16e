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

BlockPool& BulletPool() {
  InstallBulletAllocator();
  return Pool();
}

}  // namespace sc
