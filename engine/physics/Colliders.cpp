// Geometry of the concrete colliders: world bounds, closest points and shape setters.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {
namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

// Bounds takes the full size, hence twice the radius.
Bounds SphereBounds(const Vector3& c, float r) { return Bounds(c, Vector3(2 * r, 2 * r, 2 * r)); }

// Needs r >= 0, which callers ensure with fabs. The early return then also covers p == c, so len
// is never zero in the division. With r = 2 and p 5 away, d is scaled by 0.4.
Vector3 ClosestOnSphere(const Vector3& c, float r, const Vector3& p) {
  Vector3 d = p - c;
  float len = d.magnitude();
  if (len <= r) return p;
  return c + d * (r / len);
}

}  // namespace

// ---- box ----

void BoxCollider::center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::size(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

Bounds BoxCollider::ComputeBounds() const {
  Vector3 half = Vector3::Scale(Abs(size_), Abs(WorldScale())) * 0.5f;
  Quaternion q = WorldRotation();
  // Each rotated half axis adds its absolute reach along the world axes. A 2 x 2 x 2 box turned 45
  // degrees about Y reaches 0.707 + 0.707 = 1.414 in x, so it is about 2.83 wide there.
  Vector3 ext = Abs(q * Vector3(half.x, 0, 0)) + Abs(q * Vector3(0, half.y, 0)) +
                Abs(q * Vector3(0, 0, half.z));
  return Bounds(WorldCenter(center_), ext * 2.f);
}

Vector3 BoxCollider::ComputeClosestPoint(const Vector3& point) const {
  // Absolute values keep half non-negative under a negative size or mirrored scale; std::clamp
  // below requires its low bound not to exceed the high one.
  Vector3 half = Vector3::Scale(Abs(size_), Abs(WorldScale())) * 0.5f;
  Vector3 c = WorldCenter(center_);
  Quaternion q = WorldRotation();
  Vector3 local = Quaternion::Inverse(q) * (point - c);
  Vector3 clamped(std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                  std::clamp(local.z, -half.z, half.z));
  // An inside point is returned as given, not sent back through the rotation, which could change
  // it by rounding.
  if (clamped.x == local.x && clamped.y == local.y && clamped.z == local.z) return point;
  return c + q * clamped;
}

// ---- sphere ----

void SphereCollider::center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

Bounds SphereCollider::ComputeBounds() const {
  // The largest axis scale applies to the whole sphere, so it stays round: radius 0.5 under scale
  // (1, 3, 2) becomes 1.5.
  return SphereBounds(WorldCenter(center_), std::fabs(radius_) * MaxOf(Abs(WorldScale())));
}

Vector3 SphereCollider::ComputeClosestPoint(const Vector3& point) const {
  return ClosestOnSphere(WorldCenter(center_), std::fabs(radius_) * MaxOf(Abs(WorldScale())),
                         point);
}

// ---- capsule ----

void CapsuleCollider::center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::height(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::direction(int value) {
  if (value < 0 || value > 2) {
    Log::Error("CapsuleCollider on '" + name() + "': direction " + std::to_string(value) +
               " is not 0 (X), 1 (Y) or 2 (Z)");
    // A refused value leaves the old direction in place and the world is not notified.
    return;
  }
  direction_ = value;
  ShapeChanged();
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
  Vector3 s = Abs(WorldScale());
  // Reflect binds direction_ itself, so a value can arrive without passing the setter's check; the
  // clamp keeps the indexing below in range.
  int axis = std::clamp(direction_, 0, 2);
  worldRadius = std::fabs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Half the inner segment, caps excluded. Height 2 and radius 0.5 along Y give 1 - 0.5 = 0.5 at
  // unit scale. Scale (2, 1, 1) raises the radius to 1, so the segment shrinks to a point and the
  // capsule is a sphere.
  float half = std::max(0.f, std::fabs(height_) * s[axis] * 0.5f - worldRadius);
  Vector3 unit;
  unit[axis] = 1.f;
  Vector3 dir = WorldRotation() * unit;
  Vector3 c = WorldCenter(center_);
  a = c - dir * half;
  b = c + dir * half;
}

Bounds CapsuleCollider::ComputeBounds() const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  Bounds out;
  // The box around the segment's two ends, grown by the radius on every side, encloses both caps
  // at any rotation.
  out.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
  return out;
}

Vector3 CapsuleCollider::ComputeClosestPoint(const Vector3& point) const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Projects the point onto the segment, with t = 0 at a and 1 at b. A sphere-like capsule has a
  // == b, and the test avoids dividing by zero.
  float t = len2 > 0 ? std::clamp(Vector3::Dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
  return ClosestOnSphere(a + ab * t, r, point);
}

// ---- convex mesh ----

void MeshCollider::points(std::vector<Vector3> value) {
  points_ = std::move(value);
  ShapeChanged();
}

Bounds MeshCollider::ComputeBounds() const {
  // An empty point set has no hull (shapeKind reports None), and points_[0] below needs at least
  // one point.
  if (points_.empty()) return Bounds(transform()->position(), Vector3::zero());
  // The scale keeps its sign here, unlike in the other shapes, because a mirrored point set is a
  // different shape.
  Vector3 s = WorldScale();
  Quaternion q = WorldRotation();
  Vector3 p0 = transform()->position();
  Vector3 first = p0 + q * Vector3::Scale(points_[0], s);
  // Starts from a real point, so the box does not take in a position outside the hull.
  Bounds out(first, Vector3::zero());
  for (const Vector3& p : points_) out.Encapsulate(p0 + q * Vector3::Scale(p, s));
  return out;
}

Vector3 MeshCollider::ComputeClosestPoint(const Vector3& point) const {
  return detail::ClosestPointOnHull(points_, WorldScale(), transform()->position(), WorldRotation(),
                                    point);
}

// ---- wheel ----

Bounds WheelCollider::ComputeBounds() const {
  // The wheel is treated as a full ball rather than a disc, so the box extends one radius sideways
  // too.
  return SphereBounds(WorldCenter(center_), std::fabs(radius_) * MaxOf(Abs(WorldScale())));
}

Vector3 WheelCollider::ComputeClosestPoint(const Vector3& point) const {
  return ClosestOnSphere(WorldCenter(center_), std::fabs(radius_) * MaxOf(Abs(WorldScale())),
                         point);
}

}  // namespace sc
