/*
 * Strolls a humanoid over the navigation mesh and tells its animator when it changes between
 * walking and standing. With a positive walkSpeed, Update waits out pause_, walks toward dest_
 * and, on arrival, has PickDestination choose the next point. Otherwise it measures how fast
 * something else moved the body. onSpawn drops the old destination, so a reused item does not
 * resume its previous stroll.
 */
#include "game/population/AIHumanoid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

void AIHumanoid::Relocate() { PlaceOnNavMesh(); }

bool AIHumanoid::CheckSpace() {
  const CapsuleCollider* capsule = GetComponentInChildren<CapsuleCollider>(true);
  return !OtherItemWithin(2.f * (capsule ? capsule->radius() : 0.5f));
}

void AIHumanoid::Reset() {
  AIItem::Reset();
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->velocity(Vector3::zero());
}

void AIHumanoid::ReportSpeed(float speed) {
  Animator* a = anim.get();
  // Only a change between walking and standing matters to the animator.
  if (!a || (speed > 0.1f) == (reported_ > 0.1f)) return;
  reported_ = speed;
  a->SetFloat("InputMagnitude", speed);
}

void AIHumanoid::onSpawn() {
  last_ = transform()->position();
  reported_ = -1.f;
  ReportSpeed(0.f);
  hasDest_ = false;
  pause_ = Random::Range(0.f, 2.f);
}

void AIHumanoid::PickDestination() {
  const Vector3 from = transform()->position();
  const Vector2 r = Random::insideUnitCircle() * strollRadius;
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(from + Vector3(r.x, 0.f, r.y), hit, 4.f, NavMesh::AllAreas)) {
    pause_ = 1.f;
    return;
  }
  // Only as far as the mesh goes in a straight line: never through a wall or off a kerb.
  NavMeshHit edge;
  NavMesh::Raycast(from, hit.position, edge, NavMesh::AllAreas);
  dest_ = edge.position;
  hasDest_ = true;
}

void AIHumanoid::Update() {
  AIItem::Update();
  // The base step may just have released and hidden this item, which must then not walk on.
  if (!isActiveAndEnabled()) return;
  const float dt = Time::deltaTime();
  if (!(walkSpeed > 0.f)) {
    // Moved by someone else (the shooter AI): the speed it moved at.
    const Vector3 at = transform()->position();
    if (dt > 0.f) ReportSpeed((at - last_).magnitude() / dt);
    last_ = at;
    return;
  }
  if (pause_ > 0.f) {
    ReportSpeed(0.f);
    pause_ -= dt;
    return;
  }
  ReportSpeed(walkSpeed);
  Transform* t = transform();
  const Vector3 at = t->position();
  Vector3 to = dest_ - at;
  const float left = to.magnitude();
  // On arrival the next point is chosen at once and the pause is waited out before the body sets
  // off for it.
  if (!hasDest_ || left < 0.3f) {
    if (hasDest_) pause_ = Random::Range(0.5f, 3.f);
    hasDest_ = false;
    PickDestination();
    return;
  }
  to = to / left;
  const Vector3 flat(to.x, 0.f, to.z);
  const Quaternion facing =
      flat.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(flat) : t->rotation();
  // The step is capped at the distance left: at speed 2 and dt 0.25, a body 0.4 away moves 0.4,
  // not 0.5.
  t->SetPositionAndRotation(at + to * Mathf::Min(walkSpeed * dt, left), facing);
}

}  // namespace sc
