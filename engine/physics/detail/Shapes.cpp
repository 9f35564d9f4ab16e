// Bullet shapes for colliders, and geometry helpers that need Bullet.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc::detail {
namespace {

// Sizes go through this so that a mirrored (negative) scale still gives positive extents.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Keeps the sign of the scale, unlike the sizes: centre (1, 0, 0) under scale (-2, 1, 1) lands at
// (-2, 0, 0), on the mirrored side. The rotation is identity because the shape turns with its
// transform.
btTransform Offset(const Vector3& center, const Vector3& scale) {
  return btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(center, scale)));
}

// Bullet keeps a box's collision margin inside its half extents; a thin box needs a thinner one.
void FitMargin(btCollisionShape& shape, float smallestHalf) {
  // A fifth of the smallest half extent, held between 0.0001 and 0.04: a half extent of 0.05 gives
  // 0.01, while 0.5 would give 0.1 and is capped at 0.04.
  shape.setMargin(std::min(0.04f, std::max(1e-4f, smallestHalf * 0.2f)));
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vector3& lossyScale,
                                             btTransform& offset) {
  Vector3 s = Abs(lossyScale);
  switch (c.shapeKind()) {
    case ShapeKind::Box: {
      auto& box = static_cast<const BoxCollider&>(c);
      Vector3 half = Vector3::Scale(Abs(box.size()), s) * 0.5f;
      // A box with a zero size or scale on some axis keeps a tiny thickness instead of collapsing.
      half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
      offset = Offset(box.center(), lossyScale);
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      FitMargin(*shape, std::min({half.x, half.y, half.z}));
      return shape;
    }
    case ShapeKind::Sphere: {
      auto& sphere = static_cast<const SphereCollider&>(c);
      offset = Offset(sphere.center(), lossyScale);
      float r = std::fabs(sphere.radius()) * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
    }
    case ShapeKind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      offset = Offset(cap.center(), lossyScale);
      int axis = cap.direction();
      float axisScale = s[axis];
      // The two axes across the capsule, wrapping round: for direction 1 they are 2 and 0. The
      // larger one wins because the cross-section has to stay round.
      float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(std::fabs(cap.radius()) * radiusScale, 1e-4f);
      // Bullet's capsule height leaves out the two caps. A height of 2 with radius 0.5 leaves a
      // cylinder of 1; a height below the diameter clamps to 0, which leaves a sphere.
      float cylinder = std::max(0.f, std::fabs(cap.height()) * axisScale - 2.f * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::ConvexMesh: {
      auto& mesh = static_cast<const MeshCollider&>(c);
      // Mesh points already hold their place relative to the transform, so there is no centre to
      // add.
      offset = btTransform::getIdentity();
      auto shape = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update, so it runs once after the loop and not for every
      // point.
      for (const Vector3& p : mesh.points())
        shape->addPoint(ToBt(Vector3::Scale(p, lossyScale)), false);
      shape->recalcLocalAabb();
      // The hull itself is the surface; Bullet would otherwise round it outwards.
      shape->setMargin(0.f);
      return shape;
    }
    case ShapeKind::None:
      break;
  }
  return nullptr;
}

Vector3 ClosestPointOnHull(const std::vector<Vector3>& localPoints, const Vector3& scale,
                           const Vector3& position, const Quaternion& rotation,
                           const Vector3& point) {
  if (localPoints.empty()) return position;
  btConvexHullShape hull;
  for (const Vector3& p : localPoints) hull.addPoint(ToBt(Vector3::Scale(p, scale)), false);
  hull.recalcLocalAabb();
  hull.setMargin(0.f);
  // A sphere of radius zero stands in for the point, so the distance query measures to the point
  // itself.
  btSphereShape probe(0.f);
  btGjkEpaSolver2::sResults result;
  btTransform hullPose(ToBt(rotation), ToBt(position));
  btTransform probePose(btQuaternion::getIdentity(), ToBt(point));
  if (!btGjkEpaSolver2::Distance(&hull, hullPose, &probe, probePose, btVector3(1, 0, 0), result))
    return point;  // inside (or touching)
  // Witness 0 lies on the first shape passed, the hull, and is already in world space.
  return FromBt(result.witnesses[0]);
}

Rigidbody* FindBody(const Collider& c) {
  // Starts at the collider's own object. An inactive or disabled body doesn't end the search; the
  // walk goes on to its parents.
  for (Transform* t = c.transform(); t; t = t->parent()) {
    if (auto* b = t->gameObject()->GetComponent<Rigidbody>())
      if (b->isActiveAndEnabled()) return b;
  }
  return nullptr;
}

}  // namespace sc::detail
