/*
 * Keeps a collider's registration with the physics world in step with its enabled state, and
 * answers the queries shared by all shapes. OnEnable and OnDisable pair up through inWorld_, and
 * setters store a value before ShapeChanged passes the change on, which happens only while
 * registered. Bounds and closest points come from the concrete shape's overrides, which build on
 * the world pose helpers here. The hit accessors resolve a collider to its body.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {

Collider::~Collider() {
  // Deactivation always runs before destruction; this covers teardown paths that skip it.
  if (inWorld_)
    if (auto* w = detail::WorldIfCreated()) w->ColliderDisabled(this);
}

void Collider::isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::friction(float value) {
  friction_ = value;
  ShapeChanged();
}

void Collider::bounciness(float value) {
  bounciness_ = value;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (inWorld_) {
    // The world owns attachedBody_, so its pending work is flushed before the field is read.
    detail::World().Flush();
    return attachedBody_.get();
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return Bounds(transform()->position(), Vector3::zero());
  return ComputeBounds();
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  if (!isActiveAndEnabled()) return point;
  return ComputeClosestPoint(point);
}

void Collider::OnEnable() {
  if (inWorld_) return;
  inWorld_ = true;
  detail::World().ColliderEnabled(this);
}

void Collider::OnDisable() {
  if (!inWorld_) return;
  detail::World().ColliderDisabled(this);
  // Cleared last, so attachedRigidbody still takes its in-world branch for code run inside
  // ColliderDisabled.
  inWorld_ = false;
}

void Collider::ShapeChanged() {
  if (inWorld_) detail::World().ColliderChanged(this);
}

// The same placement the Bullet shapes get: scale applied in local axes, then the rotation.
Vector3 Collider::WorldCenter(const Vector3& localCenter) const {
  // Centre (1, 0, 0) with scale (2, 1, 1), a half turn about Y and position (5, 0, 0) lands at (3,
  // 0, 0).
  const Transform* t = transform();
  return t->position() + t->rotation() * Vector3::Scale(localCenter, t->lossyScale());
}

Quaternion Collider::WorldRotation() const { return transform()->rotation(); }

Vector3 Collider::WorldScale() const { return transform()->lossyScale(); }

// ---- hit and collision accessors ----

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Rigidbody* Collision::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// Prefers the body's transform, so for a child collider this differs from gameObject(), which
// stays on the collider's own object.
Transform* Collision::transform() const {
  if (Rigidbody* b = rigidbody()) return b->transform();
  return collider ? collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  if (Rigidbody* b = rigidbody()) return b->transform();
  return collider ? collider->transform() : nullptr;
}

}  // namespace sc
