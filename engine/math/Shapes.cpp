// Bounds, Plane, Ray and Rect.
#include <cmath>
#include <ostream>
#include <utility>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace sc {

// ---- Bounds ----

bool Bounds::Contains(const Vector3& p) const {
  // Works on the corner form of the box; both comparisons are inclusive, so a point exactly on a
  // face counts as inside.
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& point) {
  // The box is stored as centre and extents, so growing it means taking the corner form, widening
  // it per axis and converting back.
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  // The smallest box holding both: the lower of the two minimum corners and the higher of the two
  // maximum corners.
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

bool Bounds::Intersects(const Bounds& other) const {
  // Two boxes are apart as soon as one axis separates them, so all three axes must overlap.
  // Touching faces count as overlap here, unlike in Rect::Overlaps.
  Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  // Slab test: clip the ray's parameter range against each pair of faces.
  Vector3 lo = min(), hi = max();
  // Starting at 0 rather than minus infinity ignores the part behind the origin, and makes a ray
  // that starts inside the box report distance 0.
  float tMin = 0.0f, tMax = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this pair of faces never crosses them, and dividing by d could give
    // infinity or NaN. It misses if the origin lies outside the slab; otherwise this axis sets no
    // limit.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float inv = 1.0f / d;
    float t0 = (lo[axis] - o) * inv, t1 = (hi[axis] - o) * inv;
    // A negative direction meets the high face first, so the two are put in order. With faces at
    // -1 and 1, origin 5 and d = -1, t0 = 6 and t1 = 4 become entry 4 and exit 6.
    if (t0 > t1) std::swap(t0, t1);
    tMin = Mathf::Max(tMin, t0);
    tMax = Mathf::Min(tMax, t1);
    if (tMin > tMax) return false;
  }
  // Written on a hit; after a miss the caller's value is unchanged.
  if (distance) *distance = tMin;
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  // Clamps each component to the box, so a point already inside comes back unchanged and
  // SqrDistance gives 0 for it.
  return Vector3::Max(min(), Vector3::Min(point, max()));
}

float Bounds::SqrDistance(const Vector3& point) const {
  return (ClosestPoint(point) - point).sqrMagnitude();
}

// ---- Plane ----

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

// d is stored as given and not rescaled with the normal, so it must be measured along the unit
// normal. Normal (0, 2, 0) with d = -4 is the plane y = 4.
Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

// The order of the points sets which way the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives
// +Z, and swapping two of them flips it. The points must not lie on one line, or the cross product
// vanishes.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
  float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
  // A point exactly on the plane is grouped with the negative side.
  return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction, normal);
  // Negated signed distance of the origin. For the plane y = 0 with normal up, an origin at y = 5
  // looking straight down gives -5 / -1, so enter = 5.
  float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  // When the plane lies behind the origin the result is false, but enter still holds the negative
  // distance. An origin on the plane also returns false.
  return enter > 0.0f;
}

// ---- printing ----

std::ostream& operator<<(std::ostream& os, const Ray& r) {
  return os << "Ray(origin " << r.origin << ", direction " << r.direction << ')';
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Bounds(center " << b.center << ", extents " << b.extents << ')';
}
std::ostream& operator<<(std::ostream& os, const Plane& p) {
  return os << "Plane(normal " << p.normal << ", distance " << p.distance << ')';
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "Rect(x " << r.x << ", y " << r.y << ", width " << r.width << ", height " << r.height
            << ')';
}

}  // namespace sc
