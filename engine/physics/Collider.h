#pragma once
// The base of every collider. A collider on an object with a Rigidbody, or below one (without a
// Rigidbody of its own in between), is part of that body's shape; otherwise it is static and
// follows its transform when moved. Triggers report overlaps (OnTriggerEnter/Exit) instead of
// colliding; a trigger under a body moves with it.
//
// Contact hooks go to the behaviours on the collider's object and on its body's object.
// Disabling a collider (or deactivating, destroying its object) removes it from the world at
// once and delivers the exits of its current contacts right away, while both sides still live.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

class Rigidbody;

namespace detail {
struct PhysicsActor;
struct PhysicsAccess;
enum class ShapeKind { None, Box, Sphere, Capsule, ConvexMesh };
}  // namespace detail

class Collider : public Behaviour {
  SC_OBJECT(Collider, Behaviour)

  Collider() = default;
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  // Combined by multiplication with the other side's values.
  float friction() const { return friction_; }
  void friction(float value);
  float bounciness() const { return bounciness_; }
  void bounciness(float value);

  // The body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned box around the collider; empty (zero size at the object's
  // position) while the collider is not active.
  Bounds bounds() const;
  // The point of the collider nearest to `point`; `point` itself when it is inside.
  Vector3 ClosestPoint(const Vector3& point) const;

  static void Reflect(Reflector<Collider>& r) {
    r.Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
  }

  // The Bullet shape this collider builds (None: data only, like a wheel).
  virtual detail::ShapeKind shapeKind() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Call after changing a field that changes the shape.
  void ShapeChanged();
  // Bounds and closest point in world space, computed from the current transform.
  virtual Bounds ComputeBounds() const = 0;
  virtual Vector3 ComputeClosestPoint(const Vector3& point) const = 0;

  // World pose of the shape's centre and the transform's scale (signed).
  Vector3 WorldCenter(const Vector3& localCenter) const;
  Quaternion WorldRotation() const;
  Vector3 WorldScale() const;

 private:
  friend struct detail::PhysicsAccess;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.f;

  // Owned by the physics world.
  detail::PhysicsActor* actor_ = nullptr;  // the Bullet object holding this collider's shape
  Ref<Rigidbody> attachedBody_;
  int contactPairs_ = 0;  // contacts currently reported for this collider
  bool inWorld_ = false;  // registered (enabled, active)
  bool queued_ = false;   // waiting in the world's list of colliders to (re)build
};

}  // namespace sc
