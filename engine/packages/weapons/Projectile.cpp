/*
 * Flies a shot by casting ahead over each step before moving, then either advances or handles the
 * hit. FixedUpdate asks Cast for the first collider outside the owner's tree; Hit applies push,
 * damage and effect, and End retires the object. travelled_ carries the distance flown from step
 * to step and limits the flight to range.
 */
#include "engine/packages/weapons/Projectile.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/packages/weapons/Damage.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

void Projectile::FixedUpdate() {
  // Trimmed to the range left: speed 100 with a 0.02 s step covers 2 m, but only 1 m after 99 of
  // 100.
  const float step = Mathf::Min(speed * Time::deltaTime(), range - travelled_);
  Transform* t = transform();
  const Vector3 from = t->position();
  const Vector3 dir = t->forward();
  if (step <= 0.f || speed <= 0.f) {
    End();
    return;
  }
  RaycastHit hit;
  if (Cast(from, dir, step, hit)) {
    Hit(hit, dir);
    return;
  }
  t->position(from + dir * step);
  travelled_ += step;
  if (travelled_ >= range) End();
}

bool Projectile::Cast(const Vector3& from, const Vector3& dir, float distance,
                      RaycastHit& hit) const {
  Transform* ownerRoot = owner.get();
  // Without an owner nothing counts as ours, and the shot can hit its shooter.
  auto ours = [&](const RaycastHit& h) {
    return ownerRoot && h.collider && h.collider->transform()->IsChildOf(*ownerRoot);
  };
  if (radius <= 0.f) {
    static std::vector<RaycastHit> hits;  // main thread only; reused by every projectile
    Physics::RaycastNonAlloc(from, dir, hits, distance, hitMask, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
      if (ours(h)) continue;
      // Copied out, since the shared vector is refilled by the next ray cast.
      hit = h;
      return true;
    }
    return false;
  }
  // A sphere cast has no "all hits" form: step past our own colliders and cast again.
  Vector3 origin = from;
  float left = distance;
  // At most four casts; if all of them meet our own colliders, the step counts as a miss.
  for (int tries = 0; tries < 4 && left > 0.f; ++tries) {
    if (!Physics::SphereCast(origin, radius, dir, hit, left, hitMask,
                             QueryTriggerInteraction::Ignore))
      return false;
    if (!ours(hit)) {
      // Measures from the original start again: with distance 5 and 3.5 left, a hit at 1 becomes
      // 2.5.
      hit.distance += distance - left;
      return true;
    }
    const float advance = hit.distance + radius;
    origin += dir * advance;
    left -= advance;
  }
  return false;
}

void Projectile::Hit(const RaycastHit& hit, const Vector3& dir) {
  transform()->position(transform()->position() + dir * hit.distance);
  travelled_ += hit.distance;
  if (hit.collider) {
    if (impactForce > 0.f)
      if (Rigidbody* body = hit.collider->attachedRigidbody())
        body->AddForceAtPosition(dir * impactForce, hit.point, ForceMode::Impulse);
    // The receiver may destroy what was hit; nothing below touches it afterwards.
    SendDamage(*hit.collider, damage);
  }
  if (hitEffect) {
    // Without a usable normal the effect faces back along the flight.
    const Vector3 normal = hit.normal.sqrMagnitude() > 0.f ? hit.normal : -dir;
    EffectPool::Inst().Spawn(hitEffect.get(), hit.point, Quaternion::LookRotation(normal),
                             hitEffectLife);
  }
  End();
}

void Projectile::End() {
  GameObject* go = gameObject();
  // TryRelease, because an unpooled projectile is a normal case here and Release would log an
  // error.
  if (!EffectPool::Inst().TryRelease(go)) {
    // Stops further physics steps for the time until the object is really destroyed.
    enabled(false);
    Destroy(go);
  }
}

}  // namespace sc
