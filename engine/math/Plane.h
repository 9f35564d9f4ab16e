#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance == 0.
#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace sc {

struct Plane {
  Vector3 normal = Vector3::up();  // unit length
  float distance = 0.0f;

  constexpr Plane() = default;
  // Through point, facing inNormal (normalised here).
  Plane(const Vector3& inNormal, const Vector3& inPoint);
  // Dot(normal, p) + d == 0 with normal = inNormal normalised.
  Plane(const Vector3& inNormal, float d);
  // Through three points; normal = Cross(b - a, c - a) normalised, so a, b, c clockwise when
  // seen from the front (left-handed).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    *this = Plane(inNormal, inPoint);
  }
  void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) { *this = Plane(a, b, c); }

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(const Vector3& point) const {
    return Vector3::Dot(normal, point) + distance;
  }
  // True on the positive (front) side.
  bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const;
  // True when the ray hits the plane ahead of its origin. enter receives the distance along the
  // ray (negative when the plane is behind; 0 when the ray is parallel).
  bool Raycast(const Ray& ray, float& enter) const;
  Vector3 ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
  }
  void Flip() {
    normal = -normal;
    distance = -distance;
  }
  Plane flipped() const {
    Plane p = *this;
    p.Flip();
    return p;
  }
};

std::ostream& operator<<(std::ostream& os, const Plane& p);

}  // namespace sc
