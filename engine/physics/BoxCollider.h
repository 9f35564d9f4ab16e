#pragma once
#include "engine/physics/Collider.h"

namespace sc {

// A box of `size` (local units) around `center` (local position), turned with the transform.
class BoxCollider : public Collider {
  SC_OBJECT(BoxCollider, Collider)

  Vector3 center() const { return center_; }
  void center(const Vector3& value);
  Vector3 size() const { return size_; }
  void size(const Vector3& value);

  static void Reflect(Reflector<BoxCollider>& r) {
    r.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
  }
  detail::ShapeKind shapeKind() const override { return detail::ShapeKind::Box; }

 protected:
  Bounds ComputeBounds() const override;
  Vector3 ComputeClosestPoint(const Vector3& point) const override;

 private:
  friend struct detail::PhysicsAccess;
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace sc
