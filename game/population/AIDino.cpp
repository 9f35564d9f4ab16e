/*
 * Places a dinosaur on the navigation mesh, checks its distance to other items and restores its
 * chasing components on reset.
 */
#include "game/population/AIDino.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/population/Enemy.h"

namespace sc {

void AIDino::Relocate() { PlaceOnNavMesh(); }

bool AIDino::CheckSpace() {
  const CapsuleCollider* capsule = GetComponentInChildren<CapsuleCollider>(true);
  // A capsule radius of 0.8 demands 1.6 units; without a capsule the distance is 1.
  return !OtherItemWithin(2.f * (capsule ? capsule->radius() : 0.5f));
}

void AIDino::Reset() {
  AIItem::Reset();
  if (EnemyDino* dino = GetComponent<EnemyDino>()) dino->enabled(true);
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->enabled(true);
}

}  // namespace sc
