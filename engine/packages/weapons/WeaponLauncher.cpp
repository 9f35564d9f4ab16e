/*
 * Turns a trigger pull into a pooled projectile. Shoot checks the fire delay, picks the template,
 * spawns a copy at the muzzle and writes this launcher's settings into it; from then on the
 * projectile runs by itself. nextShot_ holds the game time from which the next shot is allowed,
 * and shooter decides whose colliders the shot ignores.
 */
#include "engine/packages/weapons/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/packages/weapons/Projectile.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Rigidbody.h"

namespace sc {
namespace {

constexpr const char* kDefaultProjectile = "Packages/Weapons/Projectile";

const GameObject* DefaultProjectile() {
  // Registers the built-in template on first need only; one already registered under this name is
  // used as it is.
  if (!Resources::HasTemplate(kDefaultProjectile)) {
    Resources::RegisterTemplate(kDefaultProjectile, [] {
      GameObject* go = GameObject::Create("Projectile");
      go->AddComponent<Projectile>();
      return go;
    });
  }
  return Resources::LoadTemplate(kDefaultProjectile);
}

}  // namespace

bool WeaponLauncher::CanShoot() const {
  return isActiveAndEnabled() && Time::timeAsDouble() >= nextShot_;
}

Vector3 WeaponLauncher::muzzlePosition() const { return transform()->TransformPoint(muzzleOffset); }

bool WeaponLauncher::Shoot() {
  if (!CanShoot()) return false;
  const GameObject* shot = projectile ? projectile.get() : DefaultProjectile();
  // Checked on the template, before anything is spawned, so a wrong one never puts a copy into the
  // scene.
  if (!shot || !shot->GetComponent<Projectile>()) {
    Log::Error("WeaponLauncher on '" + name() + "': its projectile template has no Projectile");
    // The delay also starts on failure, so a held trigger logs once per interval and not on every
    // call. fireRate is seconds between shots: 0.5 at time 10 allows the next at 10.5.
    nextShot_ = Time::timeAsDouble() + fireRate;
    return false;
  }
  nextShot_ = Time::timeAsDouble() + fireRate;
  Transform* t = transform();
  Quaternion aim = t->rotation();
  // Multiplied on the right, so the deviation is relative to the launcher's own orientation; a
  // spread of 2 draws each of the two angles from -2 to 2.
  if (spread > 0.f)
    aim =
        aim * Quaternion::Euler(Random::Range(-spread, spread), Random::Range(-spread, spread), 0);
  const Vector3 muzzle = muzzlePosition();
  // The shot ends by itself (hit or range); the pool keeps it until then.
  GameObject* go = EffectPool::Inst().Spawn(shot, muzzle, aim, 0.f);
  auto* p = go ? go->GetComponent<Projectile>() : nullptr;
  if (!p) return false;
  // Everything is written on each shot, because a reused copy still holds the values of its last
  // flight, perhaps from another launcher with the same template.
  p->damage = damage;
  p->speed = projectileSpeed;
  p->range = range;
  p->radius = projectileRadius;
  p->impactForce = impactForce;
  p->hitMask = hitMask;
  p->hitEffect = hitEffect;
  p->hitEffectLife = hitEffectLife;
  p->owner = shooter();
  p->Launch();
  if (muzzleEffect) EffectPool::Inst().Spawn(muzzleEffect.get(), muzzle, aim, muzzleEffectLife);
  // Reached only once a projectile is out, so shots_ and onShoot leave out failed attempts.
  ++shots_;
  onShoot.Invoke();
  return true;
}

// Goes from the explicit owner to the body above, then the weapon controller, then this object. A
// gun on a car with a Rigidbody thus spares the colliders of the whole car.
Transform* WeaponLauncher::shooter() const {
  if (owner) return owner.get();
  if (auto* body = GetComponentInParent<Rigidbody>(true)) return body->transform();
  if (auto* wc = GetComponentInParent<WeaponController>(true)) return wc->transform();
  return transform();
}

void WeaponLauncher::AimAt(const Vector3& worldPoint) {
  const Vector3 dir = worldPoint - transform()->position();
  // A target within 0.0001 of the pivot gives no usable direction, so the rotation stays as it
  // was.
  if (dir.sqrMagnitude() > 1e-8f) transform()->rotation(Quaternion::LookRotation(dir));
}

// Follows the straight line without spread, using the mask and range a shot would get; with
// nothing in the way the point lies at full range.
Vector3 WeaponLauncher::AimPoint() const {
  const Vector3 from = muzzlePosition();
  const Vector3 dir = transform()->forward();
  RaycastHit hit;
  if (Physics::Raycast(from, dir, hit, range, hitMask, QueryTriggerInteraction::Ignore))
    return hit.point;
  return from + dir * range;
}

}  // namespace sc
