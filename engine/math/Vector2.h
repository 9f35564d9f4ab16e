/*
 * Holds a pair of floats with the arithmetic, interpolation and comparison built on them. Small
 * operations are inline here, while those that need trigonometry, clamping or the 3D type are
 * defined in Vector.cpp. The static functions return new values and leave their inputs alone,
 * except SmoothDamp, which updates the velocity passed to it. Lengths and directions come from the
 * squared length, and very short vectors are treated as having no direction.
 */
#pragma once
// 2D vector (UI, touch input, texture coordinates).
#include <cmath>
#include <iosfwd>

namespace sc {

// A declaration is enough for the reference parameter below and keeps Vector3.h out of this
// header.
struct Vector3;

namespace detail {
// Being noreturn lets the subscript operators end in this call without a return statement. Keeping
// it out of line spares this header the string and exception includes.
[[noreturn]] void ThrowBadIndex(const char* type, int index);
}

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z.
  explicit Vector2(const Vector3& v);

  // Throws std::out_of_range for an index other than 0 or 1.
  float operator[](int i) const {
    if (i == 0) return x;
    if (i == 1) return y;
    detail::ThrowBadIndex("Vector2", i);
  }
  // The reference points into this vector, so it must not outlive it.
  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    detail::ThrowBadIndex("Vector2", i);
  }

  // Enough for comparing lengths, and it avoids the square root.
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Unit vector in the same direction, or zero when the length is below 1e-5.
  Vector2 normalized() const {
    float m = magnitude();
    // The cutoff avoids dividing by zero or blowing up rounding noise into a direction. Callers
    // must be ready for a zero result.
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  // A t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15.
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Positive when to is counter-clockwise from from.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  // A vector longer than maxLength is shortened to it with its direction kept; others are returned
  // unchanged. maxLength should not be negative.
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // Taken per component, so the result may equal neither input: (1, 4) and (3, 2) give (1, 2).
  static Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Rotated 90 degrees counter-clockwise.
  static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  // velocity carries the motion from one call to the next, so the caller keeps it between frames
  // and passes the same variable each time.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
inline Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
inline Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
inline Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
// Approximate: equal when the squared length of the difference is below 9.99999944e-11.
inline bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // The limit is about 1e-5 squared, so it bounds the distance between the points. Equality does
  // not chain: x values 0, 0.9e-5 and 1.8e-5 match their neighbours, but the first and last
  // differ. A NaN component makes a vector unequal even to itself.
  return dx * dx + dy * dy < 9.99999944e-11f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace sc
