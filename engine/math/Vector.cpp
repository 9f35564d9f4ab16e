// Vector2, Vector3 and Vector4: the parts too large to inline.
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sc {

namespace detail {
// Vector2's subscript operators end up here on a bad index. An index of 5 gives "Vector2:
// component index 5 is out of range".
void ThrowBadIndex(const char* type, int index) {
  throw std::out_of_range(std::string(type) + ": component index " + std::to_string(index) +
                          " is out of range");
}
}  // namespace detail

namespace {
// Below this the product of two squared lengths counts as zero in Angle.
constexpr float kAngleEpsilon = 1e-15f;
}  // namespace

// ---- Vector2 ----

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  Vector2 to = target - current;
  float sqrDist = to.sqrMagnitude();
  // The zero test keeps the division below from being 0 / 0. The sign test is needed because
  // squaring loses the sign: a delta of -5 at distance 3 would otherwise pass as 9 <= 25 and jump
  // to the target.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  // A step of maxDistanceDelta along the unit direction: from (0, 0) towards (3, 4) by 2 gives
  // (1.2, 1.6). A negative delta moves away from the target.
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  // The product of both lengths, found with one square root instead of two.
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kAngleEpsilon) return 0.0f;
  // Rounding can push the ratio just past 1 for parallel vectors, and acos would then return NaN.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The expression in Sign is the z component of the 3D cross product, positive when to lies
  // counter-clockwise from from.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  // Comparing squares saves the root for vectors already short enough. A zero vector never gets
  // past the test, so it is never divided by its own length.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  // inNormal must be unit length, or the reflected part is scaled wrongly. (1, -1) off the normal
  // (0, 1) has dot -1 and becomes (1, 1).
  return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Borrows the 3D version. velocity is both input and output, so it is copied into a 3D vector
  // and copied back afterwards, with z dropped.
  Vector3 v(velocity);
  Vector3 out = Vector3::SmoothDamp(current, target, v, smoothTime, maxSpeed, deltaTime);
  velocity = Vector2(v);
  return Vector2(out);
}

// ---- Vector3 ----

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kAngleEpsilon) return 0.0f;
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Positive when the cross product points to the same side as axis: X to Y is +90 about +Z and
  // -90 about -Z. The length of axis does not matter to the sign.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
  // The helper axis must not be nearly parallel to v, or the cross product would be too short to
  // normalise well. With |v.x| at 0.9 or more, |v.y| is at most about 0.44, so up is well clear of
  // v.
  Vector3 axis = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, axis).normalized();
}

// Unit direction a turned towards unit direction b by angle radians in their common plane.
// When they are opposite, any plane through both will do.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float angle) {
  float cosine = Vector3::Dot(a, b);
  // Removing the part of b along a leaves the direction at right angles to a in their plane;
  // cosine and sine of the angle then mix the two.
  Vector3 ortho = b - a * cosine;
  // The squared length here is the squared sine of the angle between a and b. Near zero it is
  // mostly rounding noise, so same and opposite directions are told apart by the sign of the
  // cosine.
  if (ortho.sqrMagnitude() < 1e-12f) {
    if (cosine > 0.0f) return a;
    ortho = AnyPerpendicular(a);
  } else {
    ortho = ortho.normalized();
  }
  return (a * std::cos(angle) + ortho * std::sin(angle)).normalized();
}

}  // namespace

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lenA = a.magnitude(), lenB = b.magnitude();
  // A vector this short has no reliable direction to turn, so the blend becomes a straight line.
  if (lenA < 1e-5f || lenB < 1e-5f) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lenA, dirB = b / lenB;
  float angle = std::acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
  Vector3 dir = TurnTowards(dirA, dirB, angle * t);
  // Direction and length are blended separately. Halfway from (2, 0, 0) to (0, 4, 0) is 45 degrees
  // round with length 3, about (2.12, 2.12, 0).
  return dir * (lenA + (lenB - lenA) * t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  Vector3 to = target - current;
  float sqrDist = to.sqrMagnitude();
  // Same guards as Vector2::MoveTowards: no division by zero, and a negative delta never snaps to
  // the target.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float lenC = current.magnitude(), lenT = target.magnitude();
  // Without a usable direction there is nothing to rotate, so maxMagnitudeDelta serves as a plain
  // distance limit.
  if (lenC < 1e-5f || lenT < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 dirC = current / lenC, dirT = target / lenT;
  float angle = std::acos(Mathf::Clamp(Dot(dirC, dirT), -1.0f, 1.0f));
  // A negative delta turns away, but never past the opposite direction.
  float turn = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
  // Taking dirT as it is when the turn covers the full angle lands exactly on the target
  // direction, without rounding from sine and cosine.
  Vector3 dir = turn >= angle ? dirT : TurnTowards(dirC, dirT, turn);
  return dir * Mathf::MoveTowards(lenC, lenT, maxMagnitudeDelta);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = onNormal.sqrMagnitude();
  if (sqr < Mathf::Epsilon) return zero();
  // Dividing by the squared length means onNormal need not be unit length.
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  float sqr = planeNormal.sqrMagnitude();
  // With no plane to project on, v stays whole. This matches Project returning zero, so the two
  // results still add up to v.
  if (sqr < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The scalar spring of Mathf::SmoothDamp on all axes at once, with the speed cap applied to
  // the vector's length rather than per axis.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Capping the offset limits the speed: a distant target is treated as if it were at most
  // maxSpeed * smoothTime away, at the point moved below.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vector3 goal = target;
  Vector3 moved = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = moved + (change + temp) * decay;
  // True when output has passed the real target as seen from current. It then stops on the target
  // with no velocity, so the motion does not swing back.
  if (Dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    velocity = zero();
  }
  return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  // normal has to be settled first because tangent is projected against it.
  normal = normal.normalized();
  if (normal == zero()) normal = forward();
  tangent = ProjectOnPlane(tangent, normal).normalized();
  // A tangent parallel to normal leaves nothing after projection, so any perpendicular takes its
  // place.
  if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  OrthoNormalize(normal, tangent);
  // tangent is already perpendicular to normal, so the second projection does not bring back any
  // of normal's direction. The side binormal pointed to is kept; the cross product is used when
  // nothing is left.
  binormal = ProjectOnPlane(ProjectOnPlane(binormal, normal), tangent).normalized();
  if (binormal == zero()) binormal = Cross(normal, tangent);
}

// ---- printing (test failure messages, logs) ----

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace sc
