#pragma once
// One gun. Shoot fires a projectile from the launcher's position along its forward direction
// (so the launcher is aimed by turning its transform), at most once per `fireRate` seconds of
// game time: calling it every frame while the trigger is held is the intended use.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Physics.h"

namespace sc {

class WeaponLauncher : public Behaviour {
  SC_OBJECT(WeaponLauncher, Behaviour)

  float damage = 10.f;
  float fireRate = 0.2f;  // seconds between two shots
  float projectileSpeed = 80.f;
  float range = 100.f;
  float projectileRadius = 0.f;  // 0: ray-cast shots; above 0: sphere-cast shots
  float spread = 0.f;            // degrees of random deviation per shot
  float impactForce = 0.f;
  uint32_t hitMask = Physics::DefaultRaycastLayers;
  // Whether the HUD should draw this launcher's crosshair (at AimPoint()).
  bool showCrosshair = false;
  Vector3 muzzleOffset;  // local offset of the muzzle from the launcher's origin
  // Template of the shot (it must carry a Projectile, whose fields the launcher overwrites);
  // null uses a plain invisible projectile.
  Ref<GameObject> projectile;
  Ref<GameObject> hitEffect;  // template, optional
  float hitEffectLife = 2.f;
  Ref<GameObject> muzzleEffect;  // template, optional, spawned at the muzzle per shot
  float muzzleEffectLife = 0.25f;
  // The shooter, whose colliders (this object's tree) the shots pass through. Null: the body
  // the launcher is mounted on (the nearest Rigidbody above it), else the object of the nearest
  // WeaponController above it, else the launcher itself.
  Ref<Transform> owner;
  // Runs after each shot (sounds, recoil).
  Event<> onShoot;

  static void Reflect(Reflector<WeaponLauncher>& r) {
    r.Field("damage", &WeaponLauncher::damage)
        .Field("fireRate", &WeaponLauncher::fireRate)
        .Field("projectileSpeed", &WeaponLauncher::projectileSpeed)
        .Field("range", &WeaponLauncher::range)
        .Field("projectileRadius", &WeaponLauncher::projectileRadius)
        .Field("spread", &WeaponLauncher::spread)
        .Field("impactForce", &WeaponLauncher::impactForce)
        .Field("hitMask", &WeaponLauncher::hitMask)
        .Field("showCrosshair", &WeaponLauncher::showCrosshair)
        .Field("muzzleOffset", &WeaponLauncher::muzzleOffset)
        .Field("projectile", &WeaponLauncher::projectile)
        .Field("hitEffect", &WeaponLauncher::hitEffect)
        .Field("hitEffectLife", &WeaponLauncher::hitEffectLife)
        .Field("muzzleEffect", &WeaponLauncher::muzzleEffect)
        .Field("muzzleEffectLife", &WeaponLauncher::muzzleEffectLife)
        .Field("owner", &WeaponLauncher::owner)
        .Field("onShoot", &WeaponLauncher::onShoot)
        .Method("Shoot", &WeaponLauncher::Shoot);
  }

  // Fires if the launcher is usable and its fire rate allows; true when a shot left.
  bool Shoot();
  // Whether Shoot would fire now.
  bool CanShoot() const;
  int shotCount() const { return shots_; }

  // Turns the launcher to face a world point.
  void AimAt(const Vector3& worldPoint);
  // Where a shot would land: the first hit along the forward direction within range, else the
  // point at range.
  Vector3 AimPoint() const;
  Vector3 muzzlePosition() const;
  // The owner the shots use (see `owner`).
  Transform* shooter() const;

 private:
  double nextShot_ = -1.0;
  int shots_ = 0;
};

}  // namespace sc
