#pragma once
// 3D vector. Left-handed, Y up, Z forward.
#include <cmath>
#include <iosfwd>

#include "engine/math/Vector2.h"

namespace sc {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // z = 0.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}  // NOLINT(runtime/explicit)

  // Throws std::out_of_range for an index outside 0..2.
  float operator[](int i) const {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    detail::ThrowBadIndex("Vector3", i);
  }
  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    detail::ThrowBadIndex("Vector3", i);
  }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Unit vector in the same direction, or zero when the length is below 1e-5.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The usual component formula; in this left-handed frame Cross(right, up) == forward.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static float SqrDistance(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
  }
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle from -> to, negative when the turn is clockwise about axis (seen from axis's tip).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // t is clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Turns the direction of a into that of b by the angle fraction t (clamped) while the length
  // goes linearly from |a| to |b|. Zero vectors fall back to Lerp.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Steps current towards target by at most maxDistanceDelta, never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Turns current's direction towards target's by at most maxRadiansDelta (radians, not
  // degrees) and moves its length towards target's by at most maxMagnitudeDelta.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  static Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  void Scale(const Vector3& s) {
    x *= s.x;
    y *= s.y;
    z *= s.z;
  }
  // Component of v along onNormal (need not be unit); zero when onNormal is zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  // v with its component along planeNormal removed; v itself when planeNormal is zero.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Mirror of inDirection about the plane with unit normal inNormal.
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float f = -2.0f * Dot(inNormal, inDirection);
    return {inDirection.x + f * inNormal.x, inDirection.y + f * inNormal.y,
            inDirection.z + f * inNormal.z};
  }
  // Critically damped spring towards target (see Mathf::SmoothDamp); maxSpeed caps the
  // length of the step's velocity.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  // Makes normal unit length and tangent unit length and perpendicular to it (and binormal
  // perpendicular to both). Degenerate inputs get an arbitrary perpendicular.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);

  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// Approximate: equal when the squared length of the difference is below 9.99999944e-11.
inline bool operator==(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace sc
