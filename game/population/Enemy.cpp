/*
 * Runs the fighting side of an enemy's bodies: how they land on the navigation mesh, aim and fire,
 * chase, and report their death. Start hooks the damage events of both health holders, hc and dm,
 * to Killed, which scores with the mode, releases the item and tops up whatever health is still
 * empty. Shoot is shared by the car, fly and dinosaur bodies and depends on the item, the active
 * player and a launcher all being present.
 */
#include "game/population/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Collider.h"
#include "game/combat/DamageManager.h"
#include "game/modes/Mode.h"
#include "game/population/AIItem.h"
#include "game/population/AIVehicle.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void Enemy::Reflect(Reflector<Enemy>& r) {
  r.Field("wc", &Enemy::wc).Method("Shoot", &Enemy::Shoot);
}

void Enemy::Reset() {
  Transformer::Reset();
  wc = GetComponent<WeaponController>();
}

void Enemy::Activate(Vector3 pos, Vector3 rot) {
  if (GetComponent<NavMeshAgent>()) {
    // Only the position is changed, and only on a hit; with no mesh within 30 units the body stays
    // at the height it was given.
    NavMeshHit hit;
    if (NavMesh::SamplePosition(pos, hit, 30.f, NavMesh::AllAreas)) pos = hit.position;
  }
  Transformer::Activate(pos, rot);
}

AIItem* Enemy::ambientItem() {
  if (!item) item = GetComponent<AIItem>();
  return item.get();
}

void Enemy::Start() {
  Transformer::Start();
  // The listeners hold this reference instead of a bare pointer and test it on each call, so an
  // event that arrives after the body is gone does nothing.
  Ref<Enemy> self(this);
  if (hc) {
    hc->onDamageReceived.AddListener([self](float) {
      if (self && self->hc && self->hc->currentHealth <= 0.f) self->Killed();
    });
  }
  if (dm) {
    // Runs inside ApplyDamage before the manager's own test for death: a kill caught here
    // leaves the manager alive with full health.
    dm->onDamageReceived.AddListener([self] {
      if (self && self->dm && self->dm->HP <= 0.f) self->Killed();
    });
  }
}

// The release runs before the two health checks, so they refill only what it left at or below
// zero.
void Enemy::Killed() {
  if (Mode* mode = Mode::Inst()) mode->EnemyKilled();
  if (AIItem* it = ambientItem()) it->Release(true);
  // A kill the transformable ignored (it is changing shape already) still must not end the
  // body: it stands again at full health.
  if (hc && hc->currentHealth <= 0.f) hc->currentHealth = static_cast<float>(hc->maxHealth);
  if (dm && dm->HP <= 0.f) dm->HP = dm->MaxHP;
}

void Enemy::Shoot() {
  AIItem* it = ambientItem();
  Player* player = PlayerController::active();
  WeaponController* weapons = wc.get();
  if (!it || !player || !weapons || weapons->launchers.empty()) return;
  // With a clearDistance of 100 the reach is 25, and the squared distance is compared with 625.
  const float reach = it->clearDistance * 0.25f;
  if ((player->transform()->position() - transform()->position()).sqrMagnitude() > reach * reach)
    return;
  WeaponLauncher* launcher = weapons->launchers[0].get();
  if (!launcher) return;
  const Collider* col = player->GetComponentInChildren<Collider>();
  Transform* lt = launcher->transform();
  lt->LookAt(col ? col->bounds().center : player->transform()->position());
  const Vector3 e = lt->localEulerAngles();
  // Dropping the roll keeps the launcher upright after LookAt; pitch and yaw still point at the
  // target.
  lt->localEulerAngles(Vector3(e.x, e.y, 0.f));
  weapons->LaunchCurrent();
}

void EnemyRobot::Reflect(Reflector<EnemyRobot>& r) { r.Field("ai", &EnemyRobot::ai); }

void EnemyRobot::Reset() {
  Enemy::Reset();
  ai = GetComponent<ShooterAI>();
}

void EnemyCar::Finish() {
  Enemy::Finish();
  // With target set, VehicleControl also stops slowing this car for junctions.
  if (AIVehicle* car = GetComponent<AIVehicle>()) car->target = true;
}

void EnemyDino::Reflect(Reflector<EnemyDino>& r) { r.Field("agent", &EnemyDino::agent); }

void EnemyDino::Reset() {
  Enemy::Reset();
  agent = GetComponent<NavMeshAgent>();
}

void EnemyDino::Update() {
  NavMeshAgent* a = agent.get();
  Player* player = PlayerController::active();
  if (!a || !player) return;
  if (anim) anim->SetFloat("InputMagnitude", a->velocity().magnitude());
  const Vector3 target = player->transform()->position();
  Transform* t = transform();
  const float d = (target - t->position()).magnitude();
  // With a stoppingDistance of 8 the body runs beyond 8, and turns and shoots from 8 inwards, but
  // halts only at 4. Between 4 and 8 isStopped keeps its last value, so a halted body does not set
  // off again until the player is more than 8 away.
  if (d > a->stoppingDistance) {
    // Planning a path is the costly part: a new one only once the player has moved on.
    if (a->isOnNavMesh() && (!hasPlan_ || (target - planned_).sqrMagnitude() > 1.f)) {
      // A refused request leaves hasPlan_ false, so the next frame asks again even if the player
      // stands still.
      hasPlan_ = a->SetDestination(target);
      planned_ = target;
    }
    a->isStopped(false);
    return;
  }
  const Vector3 flat(target.x - t->position().x, 0.f, target.z - t->position().z);
  // Directly above or below the player the flat direction is almost zero and gives no heading, so
  // the old rotation is kept.
  if (flat.sqrMagnitude() > 1e-8f) t->rotation(Quaternion::LookRotation(flat));
  Shoot();
  if (d <= a->stoppingDistance * 0.5f) a->isStopped(true);
}

}  // namespace sc
