#pragma once
#include "engine/physics/Collider.h"

namespace sc {

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z). `height` is the whole length
// including both caps; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
  SC_OBJECT(CapsuleCollider, Collider)

  Vector3 center() const { return center_; }
  void center(const Vector3& value);
  float radius() const { return radius_; }
  void radius(float value);
  float height() const { return height_; }
  void height(float value);
  int direction() const { return direction_; }
  // Values outside 0..2 are refused with an error line.
  void direction(int value);

  static void Reflect(Reflector<CapsuleCollider>& r) {
    r.Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
  }
  detail::ShapeKind shapeKind() const override { return detail::ShapeKind::Capsule; }

  // World-space ends of the capsule's inner segment and its world radius.
  void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

 protected:
  Bounds ComputeBounds() const override;
  Vector3 ComputeClosestPoint(const Vector3& point) const override;

 private:
  friend struct detail::PhysicsAccess;
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace sc
