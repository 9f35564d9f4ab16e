#pragma once
// Bullet's memory through a BlockPool: the collision pairs, contact manifolds, algorithms and
// query stacks Bullet makes and drops every step are served from kept blocks, so a steady
// scene costs no heap allocation in the physics step. Installed once, before the physics
// world is made; blocks Bullet allocated before that are still freed correctly.
#include "engine/core/BlockPool.h"

namespace sc {

// Routes Bullet's allocations through the pool (once; later calls do nothing).
void InstallBulletAllocator();
// The pool Bullet allocates from (installing it if needed).
BlockPool& BulletPool();
// Tops the pool's free blocks up to the room a busy scene needs in play on top of what is in
// use. The physics world calls it at its first step in each newly loaded scene.
void KeepBulletRoom();

}  // namespace sc
