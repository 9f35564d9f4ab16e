/*
 * Runs the hunt as one decision per frame: Update finds a target if there is none, chooses between
 * chasing and standing by distance, then decides separately whether to shoot, so it may fire while
 * still running. OnEnable takes movement away from the object's other components and OnDisable
 * returns it, using flags that record what was changed.
 */
#include "engine/packages/character/ShooterAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {
namespace {

constexpr float kSearchInterval = 0.5f;  // seconds between looks for a tagged target
constexpr float kReplanDistance = 1.f;   // target movement that asks for a new path
constexpr float kChaseMargin = 1.f;      // beyond the stopping distance before a new chase
constexpr float kArrivalSlack = 0.1f;

}  // namespace

void ShooterAI::Awake() {
  agent_ = GetComponent<NavMeshAgent>();
  if (!agent_) agent_ = gameObject()->AddComponent<NavMeshAgent>();
  if (!weaponController) weaponController = GetComponentInChildren<WeaponController>(true);
}

void ShooterAI::OnEnable() {
  // The controller goes off before the body turns kinematic, because its OnDisable clears the
  // horizontal velocity only of a non-kinematic body. The flags are set only for what was changed
  // here, so OnDisable leaves alone a controller that was already off.
  if (auto* cc = GetComponent<ThirdPersonController>(); cc && cc->enabled()) {
    cc->enabled(false);
    disabledController_ = true;
  }
  if (auto* rb = GetComponent<Rigidbody>(); rb && !rb->isKinematic()) {
    rb->isKinematic(true);
    madeKinematic_ = true;
  }
  if (NavMeshAgent* a = agent_.get()) {
    a->enabled(true);
    a->isStopped(false);
  }
  hasDestination_ = false;
}

void ShooterAI::OnDisable() {
  chasing_ = firing_ = false;
  if (NavMeshAgent* a = agent_.get()) a->enabled(false);
  if (madeKinematic_)
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic(false);
  if (disabledController_)
    if (auto* cc = GetComponent<ThirdPersonController>()) cc->enabled(true);
  madeKinematic_ = disabledController_ = false;
}

float ShooterAI::distanceToTarget() const {
  if (!target) return Mathf::Infinity;
  return Vector3::Distance(transform()->position(), target->position());
}

void ShooterAI::FindTarget() {
  // The timer starts at zero, so the first search is immediate and later ones wait 0.5 s.
  searchTimer_ -= Time::deltaTime();
  if (searchTimer_ > 0.f || targetTag.empty()) return;
  searchTimer_ = kSearchInterval;
  if (GameObject* go = GameObject::FindWithTag(targetTag)) target = go->transform();
}

Vector3 ShooterAI::AimPoint() const {
  // Update has already checked the target; calling this without one would dereference null.
  Transform* t = target.get();
  if (auto* c = t->gameObject()->GetComponentInChildren<Collider>()) return c->bounds().center;
  return t->position() + Vector3::up();
}

void ShooterAI::Face(const Vector3& point, float dt) {
  Vector3 dir = point - transform()->position();
  dir.y = 0.f;
  // With the target straight above or below there is no heading to turn to, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-6f) return;
  const Quaternion want = Quaternion::LookRotation(dir.normalized());
  transform()->rotation(Quaternion::RotateTowards(transform()->rotation(), want, turnSpeed * dt));
}

void ShooterAI::Update() {
  if (!target) FindTarget();
  NavMeshAgent* a = agent_.get();
  firing_ = false;
  if (!target || !a) {
    chasing_ = false;
    return;
  }
  const float d = distanceToTarget();
  const float dt = Time::deltaTime();
  const Vector3 targetPos = target->position();
  if (d > detectionRange) {
    chasing_ = false;
    a->isStopped(true);
    hasDestination_ = false;
    return;
  }
  a->speed = moveSpeed;
  a->stoppingDistance = stoppingDistance;
  // The agent measures along the mesh, which may end short of a target standing off it: the
  // chase ends when either says it is close, and starts again only with a margin.
  if (chasing_) {
    // With the default 6 m a chase stops at 6 m and restarts beyond 7 m, so a target hovering at
    // 6.5 m does not toggle it.
    const bool arrived = !a->pathPending() && a->hasPath() &&
                         a->remainingDistance() <= stoppingDistance + kArrivalSlack;
    chasing_ = d > stoppingDistance && !arrived;
  } else {
    chasing_ = d > stoppingDistance + kChaseMargin;
  }
  if (chasing_ && a->isOnNavMesh()) {
    a->isStopped(false);
    // Small target moves keep the old path; a refused request leaves hasDestination_ false and is
    // repeated next frame.
    if (!hasDestination_ || Vector3::Distance(lastDestination_, targetPos) > kReplanDistance) {
      hasDestination_ = a->SetDestination(targetPos);
      lastDestination_ = targetPos;
    }
  } else {
    chasing_ = false;
    a->isStopped(true);
    Face(targetPos, dt);
  }
  if (d > fireRange) return;
  const Vector3 aim = AimPoint();
  Vector3 flat = targetPos - transform()->position();
  flat.y = 0.f;
  // A target directly overhead or below has no flat direction and counts as faced.
  if (flat.sqrMagnitude() > 1e-6f && Vector3::Angle(transform()->forward(), flat) > fireAngle)
    return;
  WeaponController* wc = weaponController.get();
  if (!wc) return;
  if (WeaponLauncher* l = wc->current()) l->AimAt(aim);
  firing_ = true;
  wc->LaunchCurrent();
}

}  // namespace sc
