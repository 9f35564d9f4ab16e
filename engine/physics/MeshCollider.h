#pragma once
// A convex collider: the convex hull of a point set in local space (usually a mesh's vertices).
#include <vector>

#include "engine/physics/Collider.h"

namespace sc {

class MeshCollider : public Collider {
  SC_OBJECT(MeshCollider, Collider)

  const std::vector<Vector3>& points() const { return points_; }
  void points(std::vector<Vector3> value);
  // Only convex hulls are simulated.
  bool convex() const { return true; }

  static void Reflect(Reflector<MeshCollider>& r) { r.Field("points", &MeshCollider::points_); }
  detail::ShapeKind shapeKind() const override {
    return points_.empty() ? detail::ShapeKind::None : detail::ShapeKind::ConvexMesh;
  }

 protected:
  Bounds ComputeBounds() const override;
  Vector3 ComputeClosestPoint(const Vector3& point) const override;

 private:
  friend struct detail::PhysicsAccess;
  std::vector<Vector3> points_;
};

}  // namespace sc
