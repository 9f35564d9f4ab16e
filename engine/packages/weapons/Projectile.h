#pragma once
// A shot in flight. Each physics step it moves speed x step along its forward direction and
// casts over the distance it covers (a ray, or a sphere of `radius`), so a fast shot cannot
// pass through a thin wall between two steps. On the first hit it sends the damage by message,
// pushes the body it hit, spawns the hit effect through the shared effect pool and ends; it also
// ends after `range` metres. Ending gives a pooled projectile back to the pool and destroys any
// other.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Physics.h"

namespace sc {

class Projectile : public Behaviour {
  SC_OBJECT(Projectile, Behaviour)

  float damage = 10.f;
  float speed = 100.f;      // m/s
  float range = 100.f;      // m
  float radius = 0.f;       // 0: ray cast; above 0: sphere cast
  float impactForce = 0.f;  // impulse (N s) given to the body hit
  uint32_t hitMask = Physics::DefaultRaycastLayers;
  Ref<GameObject> hitEffect;  // template, spawned at the hit point facing out of the surface
  float hitEffectLife = 2.f;
  // Colliders of this object's tree are never hit (the shooter's own body and guns).
  Ref<Transform> owner;

  Projectile() { UseHooks(kFixedUpdate); }

  static void Reflect(Reflector<Projectile>& r) {
    r.Field("damage", &Projectile::damage)
        .Field("speed", &Projectile::speed)
        .Field("range", &Projectile::range)
        .Field("radius", &Projectile::radius)
        .Field("impactForce", &Projectile::impactForce)
        .Field("hitMask", &Projectile::hitMask)
        .Field("hitEffect", &Projectile::hitEffect)
        .Field("hitEffectLife", &Projectile::hitEffectLife)
        .Field("owner", &Projectile::owner);
  }

  float travelled() const { return travelled_; }
  // Starts a new flight from the current pose (the launcher calls it on every reused copy).
  void Launch() { travelled_ = 0.f; }

  void OnEnable() override { travelled_ = 0.f; }
  void FixedUpdate() override;

 private:
  bool Cast(const Vector3& from, const Vector3& dir, float distance, RaycastHit& hit) const;
  void Hit(const RaycastHit& hit, const Vector3& dir);
  void End();

  float travelled_ = 0.f;
};

}  // namespace sc
