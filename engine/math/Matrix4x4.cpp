/*
 * Builds, combines, inverts and applies 4x4 transforms, with the translation in m[12..14] and the
 * rotated, scaled axes in the first three columns. The builders start from a zero or identity
 * matrix and fill in what differs, and rotation goes through Quaternion in both directions. Flat,
 * row and column access is checked and throws on a bad index, whereas operator()(row, col) is
 * unchecked and carries the arithmetic, so loops there must keep to 0..3. Inverse and determinant
 * share one set of double-precision minors, which keeps their idea of a singular matrix in step.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace sc {

namespace {
// Valid indices are 0 to count - 1; what names the accessor in the error. Callers index m straight
// after this, so it has to come first.
void CheckIndex(int index, int count, const char* what) {
  if (index < 0 || index >= count) detail::ThrowBadIndex(what, index);
}
}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
  SetColumn(0, c0);
  SetColumn(1, c1);
  SetColumn(2, c2);
  SetColumn(3, c3);
}

float Matrix4x4::operator[](int index) const {
  CheckIndex(index, 16, "Matrix4x4");
  return m[index];
}

float& Matrix4x4::operator[](int index) {
  CheckIndex(index, 16, "Matrix4x4");
  return m[index];
}

// A new matrix is all zeros, so only the diagonal, spaced five apart in flat order, needs writing.
Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r = identity();
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

// Expects a unit quaternion; any other length leaves scale or skew in the result. A quarter turn
// about Z has z = w = 0.7071, so r(1, 0) = 2wz = 1 and r(0, 1) = -1, which sends +X to +Y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
  r(0, 1) = 2.0f * (x * y - w * z);
  r(0, 2) = 2.0f * (x * z + w * y);
  r(1, 0) = 2.0f * (x * y + w * z);
  r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
  r(1, 2) = 2.0f * (y * z - w * x);
  r(2, 0) = 2.0f * (x * z - w * y);
  r(2, 1) = 2.0f * (y * z + w * x);
  r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
  // r began as all zeros, so without this the bottom row would give w = 0 for points.
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 r;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  r.m[15] = 1.0f;
  return r;
}

// Gives the same matrix as Translate * Rotate * Scale without two full products: scaling on the
// right multiplies whole columns of the rotation.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  Matrix4x4 r = Rotate(rot);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  // Written after the scaling loop, because the position must not be scaled or rotated.
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  return r;
}

// LookRotation supplies the axes as columns and from becomes the origin. The result places the
// camera in the world; a view matrix needs its inverse.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  Matrix4x4 r = Rotate(Quaternion::LookRotation(to - from, up));
  r.m[12] = from.x;
  r.m[13] = from.y;
  r.m[14] = from.z;
  return r;
}

// Needs a non-zero aspect and zNear different from zFar. With a 90 degree field of view f is 1, so
// a point at 45 degrees above the axis lands on the top edge.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // These two terms, after the divide by w, take z = -zNear to -1 and z = -zFar to 1. For near 1
  // and far 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Copies -z into w, so the later divide shrinks things in proportion to their distance.
  r(3, 2) = -1.0f;
  return r;
}

// Each axis is scaled to a length of 2 and then shifted to centre on 0. With left = 0 and right =
// 10, x becomes 0.2x - 1, so 0 maps to -1 and 10 to 1. Opposite bounds must differ. The bottom row
// stays that of the identity, so w is unchanged.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

namespace {
// The 2x2 minors of the top two rows (s) and the bottom two rows (c), in double so that nearly
// singular camera matrices keep their precision; both the determinant and the inverse use them.
struct Minors {
  // s[i] and c[i] use the same column pair, in the order 01, 02, 03, 12, 13, 23. The formulas
  // below depend on that order.
  double s[6], c[6];
  explicit Minors(const Matrix4x4& m) {
    auto a = [&m](int r, int col) { return static_cast<double>(m(r, col)); };
    s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  }
  double determinant() const {
    // Laplace expansion: each top minor multiplies the bottom minor of the two columns it leaves
    // out, which is why the indices add up to 5.
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};
}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion through the 2x2 minors.
  auto a = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
  const Minors m(*this);
  const double s0 = m.s[0], s1 = m.s[1], s2 = m.s[2], s3 = m.s[3], s4 = m.s[4], s5 = m.s[5];
  const double c0 = m.c[0], c1 = m.c[1], c2 = m.c[2], c3 = m.c[3], c4 = m.c[4], c5 = m.c[5];
  double det = m.determinant();
  // Only an exact zero or a non-finite determinant counts as singular; a tiny one is still
  // inverted. Callers can recognise failure by the zero matrix.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  double k = 1.0 / det;
  double b[4][4];
  // Each entry is a cofactor, already transposed, times 1 / det. The first two columns of b use
  // the bottom minors c and the last two the top minors s.
  b[0][0] = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
  b[0][1] = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
  b[0][2] = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
  b[0][3] = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
  b[1][0] = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
  b[1][1] = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
  b[1][2] = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
  b[1][3] = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
  b[2][0] = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
  b[2][1] = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
  b[2][2] = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
  b[2][3] = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
  b[3][0] = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
  b[3][1] = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
  b[3][2] = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
  b[3][3] = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col]);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

float Matrix4x4::determinant() const { return static_cast<float>(Minors(*this).determinant()); }

// Inherits the approximate comparison of operator==, so small rounding errors still count as
// identity.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Needed for projection matrices, whose w varies with the point. The caller must make sure w is
// not zero, since the result is multiplied by 1 / w.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Matrix4x4& a = *this;
  float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  float k = 1.0f / w;
  return {x * k, y * k, z * k};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaving out column 3 is what keeps directions unaffected by position. Scale still applies, so
// the length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, 4, "Matrix4x4 column");
  const float* c = m + index * 4;
  return {c[0], c[1], c[2], c[3]};
}

// Elements of one row lie four apart in m, while those of a column are adjacent.
Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, 4, "Matrix4x4 row");
  return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index, 4, "Matrix4x4 column");
  float* c = m + index * 4;
  c[0] = column.x;
  c[1] = column.y;
  c[2] = column.z;
  c[3] = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index, 4, "Matrix4x4 row");
  m[index] = row.x;
  m[4 + index] = row.y;
  m[8 + index] = row.z;
  m[12 + index] = row.w;
}

// LookRotation normalises the forward column and rebuilds the other axes from it, so scale drops
// out. Column 0 is not read, so a mirrored X axis goes unnoticed.
Quaternion Matrix4x4::rotation() const {
  Vector3 forward(m[8], m[9], m[10]);
  Vector3 up(m[4], m[5], m[6]);
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
  return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
          Vector3(m[8], m[9], m[10]).magnitude()};
}

// The product applies b first and then a. It is built in a separate matrix, so an assignment such
// as a = a * b reads only the old elements.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                    a(row, 3) * b(3, col);
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i)
    if (a.GetColumn(i) != b.GetColumn(i)) return false;
  return true;
}

// Prints by rows, not in storage order: the identity starts "[1 0 0 0; 0 1 0 0".
std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
  os << '[';
  for (int row = 0; row < 4; ++row) {
    os << (row ? "; " : "");
    for (int col = 0; col < 4; ++col) os << (col ? " " : "") << mat(row, col);
  }
  return os << ']';
}

}  // namespace sc
