#pragma once
// Rotation quaternion. Angles in degrees. Euler angles apply Z, then X, then Y
// (q = qY * qX * qZ) and read back each in [0, 360).
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace sc {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Throws std::out_of_range for an index outside 0..3.
  float operator[](int i) const;
  float& operator[](int i);

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Angles that rebuild this rotation through Euler, each in [0, 360). Where x is +-90 (the
  // Z axis lines up with Y) the split between y and z is not unique; z reads back as 0.
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& euler) { *this = Euler(euler); }

  // Rotation by angle degrees about axis (normalised here); identity for a zero axis.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // angle in [0, 360]; axis is unit length ((1, 0, 0) for the identity).
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // Rotation whose forward (Z) is forward and whose up (Y) is as close to up as possible.
  // A zero forward gives the identity; a forward parallel to up turns Z onto it directly.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) {
    *this = LookRotation(view, up);
  }
  // Shortest rotation taking the direction of from onto that of to; identity if either is zero.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  void SetFromToRotation(const Vector3& from, const Vector3& to) {
    *this = FromToRotation(from, to);
  }
  static Quaternion Inverse(const Quaternion& q);

  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Component-wise interpolation along the shorter arc, then normalised; t clamped.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Turns from towards to by at most maxDegreesDelta degrees, never past it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);

  // Unit-length copy; identity when the length is (near) zero.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
};

// Composition: (a * b) applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Same rotation within about 0.16 degrees: Dot(a, b) > 0.999999. Note that q and -q (the same
// rotation written twice) compare unequal under this rule.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 0.999999f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace sc
