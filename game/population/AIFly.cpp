/*
 * Steers a flyer towards the player each frame, around whatever blocks the way, then pushes it off
 * its nearest neighbour. Update takes its destination from a sphere cast at the player and gives
 * the item back through Release when no direction is free. OnEnable and OnDisable maintain the
 * static list that KeepApart searches, so both must keep running for every flyer.
 */
#include "game/population/AIFly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/packages/character/Health.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/DamageManager.h"
#include "game/population/CreateAI.h"
#include "game/population/Enemy.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

// The flyers that are out, for keeping apart without a physics query per flyer and frame.
std::vector<AIFly*>& Flyers() {
  static std::vector<AIFly*> flyers;
  return flyers;
}

}  // namespace

void AIFly::OnEnable() {
  AIItem::OnEnable();
  Flyers().push_back(this);
}

void AIFly::OnDisable() {
  auto& flyers = Flyers();
  auto it = std::find(flyers.begin(), flyers.end(), this);
  // The last entry fills the gap, which changes the order of the list but saves shifting the rest.
  if (it != flyers.end()) {
    *it = flyers.back();
    flyers.pop_back();
  }
  AIItem::OnDisable();
}

void AIFly::Relocate() {
  CreateAI* centre = CreateAI::Inst();
  if (!centre) return;
  const Vector3 c = centre->transform()->position();
  NavMeshHit hit;
  // Each attempt that finds the mesh moves the flyer before its space is checked. After five
  // failures it therefore stays at the last point found, or where it was if no sample reached the
  // mesh.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const Vector3 p = c + Random::insideUnitSphere() * 100.f;
    if (!NavMesh::SamplePosition(p, hit, 50.f, NavMesh::AllAreas)) continue;
    transform()->SetPositionAndRotation(hit.position + Vector3(0.f, 10.f, 0.f),
                                        Quaternion::identity());
    if (CheckSpace()) return;
  }
}

bool AIFly::CheckSpace() {
  const SphereCollider* sphere = GetComponentInChildren<SphereCollider>(true);
  return !OtherItemWithin(2.f * (sphere ? sphere->radius() : 0.5f));
}

void AIFly::Reset() {
  AIItem::Reset();
  if (DamageManager* dm = GetComponent<DamageManager>()) dm->HP = dm->MaxHP;
  if (Health* hc = GetComponent<Health>()) hc->currentHealth = static_cast<float>(hc->maxHealth);
}

void AIFly::Update() {
  AIItem::Update();
  // The base update may have taken this item out of play, in which case it must not move any
  // further.
  if (!isActiveAndEnabled()) return;
  Player* player = PlayerController::active();
  if (!player) return;
  Transform* t = transform();
  const Vector3 at = t->position();
  const Vector3 target = player->transform()->position();
  const Vector3 flat(target.x - at.x, 0.f, target.z - at.z);
  // Height is ignored, so the flyer only turns about the vertical axis. Straight above or below
  // the player there is no direction to face, and the old rotation stays.
  if (flat.sqrMagnitude() > 1e-8f) t->rotation(Quaternion::LookRotation(flat));

  // If the cast hits nothing within 300 units, the flyer holds its position.
  dest = at;
  RaycastHit hit;
  if (Physics::SphereCast(at, checkRadius, target - at, hit, 300.f, Physics::AllLayers)) {
    if (hit.collider->transform()->IsChildOf(*player->transform())) {
      const Vector3 away = at - target;
      const Vector3 unit = away.magnitude() > 1e-5f ? away.normalized() : Vector3::zero();
      // The destination lies on the flyer's own side of the player, a fifth beyond attackZone.x:
      // 10 gives 12 units. It is then levelled to the player's height.
      dest = target + unit * (attackZone.x * 1.2f);
      dest.y = target.y;
    } else {
      // Something else blocks the way, so the first direction clear for checkRange wins, forward
      // being tried first and backward last.
      const Vector3 dirs[] = {t->forward(), t->up(),  t->right(),
                              -t->right(),  -t->up(), -t->forward()};
      bool free = false;
      for (const Vector3& d : dirs) {
        RaycastHit probe;
        if (Physics::SphereCast(at, checkRadius, d, probe, checkRange, Physics::AllLayers))
          continue;
        dest = at + d * 5.f;
        free = true;
        break;
      }
      if (!free) {
        Release(false);
        return;
      }
    }
  }
  const float f = Time::deltaTime() * speed;
  t->position(Vector3::Slerp(at, dest, f));
  KeepApart(f);
}

// The nearest other flyer within 5 units pushes this one away. (Counting the flyer itself, as
// an overlap query would, would make keeping apart depend on the order colliders come back.)
void AIFly::KeepApart(float f) {
  Transform* t = transform();
  const Vector3 at = t->position();
  AIFly* nearest = nullptr;
  // Distances are compared squared, so 25 stands for 5 units. A flyer 4 units away gives 16, which
  // becomes the new limit.
  float best = 25.f;
  for (AIFly* other : Flyers()) {
    if (other == this || !other->GetComponent<EnemyFly>()) continue;
    const float d2 = (other->transform()->position() - at).sqrMagnitude();
    if (d2 <= best) {
      best = d2;
      nearest = other;
    }
  }
  if (!nearest) return;
  const Vector3 away = at - nearest->transform()->position();
  const Vector3 unit = away.magnitude() > 1e-5f ? away.normalized() : Vector3::zero();
  t->position(Vector3::Slerp(at, at + unit * 5.f, f));
}

}  // namespace sc
