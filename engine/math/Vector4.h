/*
 * Four-float value type whose arithmetic treats w like the other three components, so nothing here
 * divides by w or tells points from directions. Building one from three components leaves w at 0,
 * and converting back to Vector3 discards w without dividing by it. Length, normalization and
 * approximate equality all rest on sqrMagnitude, which counts w.
 */
#pragma once
// 4D vector: homogeneous coordinates and matrix columns.
#include <cmath>
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace sc {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w keeps its member default of 0, so a caller who wants a homogeneous point must pass 1 through
  // the four-value constructor.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // w = 0.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT(runtime/explicit)
  // Drops w.
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  // Throws std::out_of_range for an index outside 0..3.
  float operator[](int i) const {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    // No return follows, because this call is relied on to throw.
    detail::ThrowBadIndex("Vector4", i);
  }
  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    detail::ThrowBadIndex("Vector4", i);
  }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A length of 1e-5 or less gives the zero vector instead of dividing by almost nothing; a NaN
  // length fails the comparison and ends there too. For example (0, 3, 0, 4) has length 5 and
  // becomes (0, 0.6, 0, 0.8).
  Vector4 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
  }
  void Normalize() { *this = normalized(); }

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // t is clamped first, so the result stays between a and b: components 2 and 10 give 4 at t =
  // 0.25, and 10 at t = 1.5.
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }

  Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
inline Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
inline Vector4 operator*(float s, const Vector4& v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
inline Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
// Approximate: equal when the squared length of the difference is below 9.99999944e-11.
inline bool operator==(const Vector4& a, const Vector4& b) {
  // The limit is a distance of about 1e-5 over all four components: a difference of 1e-6 in w
  // alone squares to 1e-12 and counts as equal, while 1e-4 squares to 1e-8 and does not. Such
  // equality is not transitive, so it does not suit hashing or ordering.
  return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace sc
