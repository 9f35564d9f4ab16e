/*
 * Creates, combines and interpolates rotations held as (x, y, z, w), and converts them to and from
 * Euler angles, angle and axis, and direction vectors. Rotating and blending assume unit length,
 * so most results that could drift are passed through normalized(). Since q and -q describe the
 * same rotation, the interpolation and angle code looks at the sign of the dot product to take the
 * shorter way. Inputs too short to define a rotation mostly yield the identity instead of a
 * division by almost zero.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace sc {

// Shares the switch of the non-const overload; the element is only read and copied out.
float Quaternion::operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }

float& Quaternion::operator[](int i) {
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      // This call must not return, as there is no element to refer to after it.
      detail::ThrowBadIndex("Quaternion", i);
  }
}

// Hamilton product: rotating by a * b means b first, then a. The order matters.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v + w * t + cross(q.xyz, t) with t = 2 * cross(q.xyz, v).
  Vector3 u(q.x, q.y, q.z);
  // Two cross products replace building a matrix, but this holds only for unit q. For a quarter
  // turn about Z and v = (1, 0, 0), t is (0, 1.414, 0), w * t adds (0, 1, 0) and the last cross
  // adds (-1, 0, 0), giving (0, 1, 0).
  Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  float hx = ex * 0.5f * Mathf::Deg2Rad, hy = ey * 0.5f * Mathf::Deg2Rad,
        hz = ez * 0.5f * Mathf::Deg2Rad;
  Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
  Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
  Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
  // Turns about Z first, then X, then Y. eulerAngles takes apart exactly this order, so the two
  // must change together.
  return qy * qx * qz;
}

namespace {

float WrapDegrees(double radians) {
  double d = radians * (180.0 / 3.14159265358979323846);
  // fmod keeps the sign, so -450 becomes -90 here and 270 after the next step.
  d = std::fmod(d, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d);
  if (f >= 360.0f) f -= 360.0f;  // a tiny negative angle rounds up to 360 in float
  return f + 0.0f;               // -0 reads back as 0
}

}  // namespace

// The angles describe the same rotation but need not be the ones given to Euler: cosX is never
// negative, so x stays within 90 degrees of 0 before wrapping. Euler(120, 0, 0) reads back as
// about (60, 180, 180).
Vector3 Quaternion::eulerAngles() const {
  // Work in double: near x = +-90 the float rounding of the matrix terms would cost degrees.
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-20) return Vector3::zero();
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  // Rotation matrix terms; R = Ry * Rx * Rz gives R12 = -sin(x), R02 / R22 = tan(y),
  // R10 / R11 = tan(z).
  double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double r02 = 2.0 * (qx * qz + qw * qy);
  double r10 = 2.0 * (qx * qy + qw * qz);
  double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double r12 = 2.0 * (qy * qz - qw * qx);
  double r20 = 2.0 * (qx * qz - qw * qy);
  double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // r02 and r22 are sin(y) and cos(y) times cos(x), so their combined length is |cos(x)|. Using
  // atan2 with it stays accurate near 90 degrees, where asin would not.
  double cosX = std::sqrt(r02 * r02 + r22 * r22);
  double ax = std::atan2(-r12, cosX);
  double ay, az;
  if (cosX > 1e-6) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Gimbal lock: only y -+ z is determined; put it all in y.
    ay = std::atan2(-r20, r00);
    az = 0.0;
  }
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  float len = axis.magnitude();
  if (len < 1e-6f) return identity();
  float half = angle * 0.5f * Mathf::Deg2Rad;
  // Dividing by len lets the axis have any usable length. For 90 degrees about (0, 2, 0), s is
  // 0.3536, and y and w both come to 0.7071.
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Rounding can leave w just past 1, where acos would return NaN.
  float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  // Ranges from 0 to 360, as a negative w means more than half a turn: w = -0.5 gives 240.
  angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
  if (s < 1e-6f) {
    // With no measurable turn the axis is arbitrary, so a fixed unit vector is returned.
    axis = Vector3::right();
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s).normalized();
  }
}

namespace {

// Quaternion of the rotation matrix whose columns are the orthonormal right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Take the square root of the largest of the four candidates, for precision.
  if (trace > 0.0f) {
    // Here s is four times w, as trace + 1 = 4w²; in the other branches it is four times x, y or
    // z. The chosen component is at least about 0.5, so s is never a small divisor. A half turn
    // about Y has trace -1, reaches the m11 branch with s = 4 and yields y = 1.
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // up is zero or parallel to forward, so it cannot fix the roll; take the shortest turn from +Z
  // instead.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.normalized();
  // up need not be perpendicular to forward; recomputing it here makes the basis orthonormal, as
  // FromBasis requires.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  // Near opposite vectors both the cross product and 1 + d approach zero, which leaves no axis to
  // normalise.
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to a.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // a lies along X, so cross with Y instead.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(a, b);
  // (sin, 1 + cos) of the full angle is proportional to (sin, cos) of half of it, so no
  // trigonometry is needed. From +X to +Y gives (0, 0, 1, 1) before normalising: 90 degrees about
  // Z.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  // Dividing the conjugate by the squared length gives a true inverse for non-unit q too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// t outside 0 to 1 continues the turn beyond either end.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float d = Dot(a, b);
  Quaternion e = b;
  // Negating b keeps its rotation but brings it onto the same side as a, so the blend takes the
  // shorter arc.
  if (d < 0.0f) {
    d = -d;
    e = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  // Also catches a dot product rounded above 1, which acos could not take.
  if (d > 0.9995f) {
    // Nearly the same rotation: sin(theta) is too small to divide by.
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quaternion(wa * a.x + wb * e.x, wa * a.y + wb * e.y, wa * a.z + wb * e.z,
                    wa * a.w + wb * e.w)
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // Same shorter-arc choice as in SlerpUnclamped, folded into the weight of b. The turning speed
  // is not constant over t.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float wa = 1.0f - t, wb = t * sign;
  return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w)
      .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  // The quaternion angle is half the rotation angle, hence the 2. Differences under about 0.16
  // degrees are reported as exactly 0, which RotateTowards tests for.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Lands exactly on the target and avoids dividing by zero below.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a step of 30, t is 1/3. Only the upper end is capped, so a negative
  // step turns away from to.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-10f) return identity();
  return {x / n, y / n, z / n, w / n};
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace sc
