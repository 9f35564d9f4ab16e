#pragma once
#include "engine/physics/Collider.h"

namespace sc {

// A sphere; its radius scales with the largest axis of the transform's scale.
class SphereCollider : public Collider {
  SC_OBJECT(SphereCollider, Collider)

  Vector3 center() const { return center_; }
  void center(const Vector3& value);
  float radius() const { return radius_; }
  void radius(float value);

  static void Reflect(Reflector<SphereCollider>& r) {
    r.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
  }
  detail::ShapeKind shapeKind() const override { return detail::ShapeKind::Sphere; }

 protected:
  Bounds ComputeBounds() const override;
  Vector3 ComputeClosestPoint(const Vector3& point) const override;

 private:
  friend struct detail::PhysicsAccess;
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace sc
