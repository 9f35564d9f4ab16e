#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row], ready for glUniformMatrix4fv without
// transposing); element access is (row, col). Vectors are columns: M * v.
#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sc {

struct Matrix4x4 {
  float m[16] = {};

  constexpr Matrix4x4() = default;
  // Four columns.
  Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  // Element by flat column-major index 0..15; throws std::out_of_range outside it.
  float operator[](int index) const;
  float& operator[](int index);
  const float* data() const { return m; }

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return Matrix4x4(); }
  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  void SetTRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    *this = TRS(pos, rot, scale);
  }
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // Camera-to-world matrix of a camera at from whose +Z looks at to, with +Y towards up
  // (the same frame a Transform with LookAt would have). Degenerate inputs behave like
  // Quaternion::LookRotation.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
  // OpenGL projection: view space looks down -Z (right-handed), clip depth in [-1, 1]. Our
  // cameras look down +Z, so the renderer's view matrix is
  //   Scale(1, 1, -1) * LookAt(eye, target, up).inverse()
  // (or the camera transform's world-to-local matrix with the same Z flip). fovDegrees is the
  // vertical field of view; aspect is width / height.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  // OpenGL orthographic projection with the same view-space convention as Perspective.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;

  // Full transform with the perspective divide by w.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform (ignores the bottom row): the fast path for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Direction transform: the upper 3x3 only, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  // Index 0..3; throws std::out_of_range outside it.
  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Rotation part of a TRS matrix (scale divided out). Meaningful for positive scales only.
  Quaternion rotation() const;
  // Lengths of the first three columns: the scale of a TRS matrix without shear.
  Vector3 lossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Column by column with the approximate Vector4 rule.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace sc
