#pragma once
// Axis-aligned box: centre and half-size.
#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace sc {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half of size; non-negative for a valid box

  constexpr Bounds() = default;
  Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  void size(const Vector3& value) { extents = value * 0.5f; }
  Vector3 min() const { return center - extents; }
  void min(const Vector3& value) { SetMinMax(value, max()); }
  Vector3 max() const { return center + extents; }
  void max(const Vector3& value) { SetMinMax(min(), value); }
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Points on the surface count as inside.
  bool Contains(const Vector3& point) const;
  // Grows to include point / other.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  void Expand(const Vector3& amount) { extents += amount * 0.5f; }
  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const;
  // True when the ray meets the box at or ahead of its origin. distance (optional) receives
  // the distance to the entry point, 0 when the origin is inside.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
  // Nearest point of the box; point itself when inside.
  Vector3 ClosestPoint(const Vector3& point) const;
  // Squared distance from point to the box; 0 inside.
  float SqrDistance(const Vector3& point) const;
};

inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace sc
