/*
 * Pins down the conventions of the 4x4 matrix: how its elements are laid out, in which order its
 * factors act, and what its inverse and the camera matrices return. Points are multiplied as
 * column vectors, so in a product the rightmost factor acts first, and the tests build up from
 * single transforms to a full view and projection chain. Each test makes its own matrices, so they
 * can run in any order. Vector comparisons go through the vectors' own tolerant equality, which
 * absorbs small rounding errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Matrix4x4.h"

namespace sc {
namespace {

TEST(MatrixTest, ColumnMajorLayoutAndAccessors) {
  Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // Element (row, col) sits at m[row + 4 * col], so the translation in column 3 fills m[12] to
  // m[14].
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f) << "(row, col)";
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));

  Matrix4x4 m;
  m.SetColumn(1, Vector4(1, 2, 3, 4));
  m.SetRow(2, Vector4(9, 8, 7, 6));
  EXPECT_EQ(m(0, 1), 1.0f);
  // The column write put 3 at (2, 1) and the later row write replaced it with 8, so swapping the
  // two calls would change the result.
  EXPECT_EQ(m(2, 1), 8.0f) << "the row write wins";
  EXPECT_EQ(m(2, 3), 6.0f);
  EXPECT_EQ(m.transpose()(1, 2), 8.0f);
  EXPECT_EQ(m.transpose().transpose(), m);
  // Rows and columns run from 0 to 3 and the flat index from 0 to 15; one step outside must throw.
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
  EXPECT_THROW(m.SetRow(-1, Vector4()), std::out_of_range);
  EXPECT_THROW(m[16], std::out_of_range);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(t.isIdentity());
}

TEST(MatrixTest, TrsAppliesScaleThenRotationThenTranslation) {
  Vector3 pos(5, -2, 1), scale(2, 3, 4);
  Quaternion rot = Quaternion::Euler(0, 90, 0);
  Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  // (1, 0, 0) -> scaled (2, 0, 0) -> turned to (0, 0, -2) -> moved.
  EXPECT_EQ(trs.MultiplyPoint3x4(Vector3(1, 0, 0)), Vector3(5, -2, -1));
  EXPECT_EQ(trs.MultiplyPoint(Vector3(1, 0, 0)), Vector3(5, -2, -1));
  // Scaled to (0, 0, 4), then turned by the 90 degree yaw to (4, 0, 0).
  EXPECT_EQ(trs.MultiplyVector(Vector3(0, 0, 1)), Vector3(4, 0, 0)) << "no translation";
  EXPECT_EQ(trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
  EXPECT_EQ(trs.GetPosition(), pos);
  // Rotation and scale can be read back because the scale is positive and the matrix has no shear.
  EXPECT_EQ(trs.rotation(), rot);
  EXPECT_EQ(trs.lossyScale(), scale);
  // w = 1 takes in the translation column and w = 0 cancels it, which is how points differ from
  // directions.
  EXPECT_EQ(trs * Vector4(1, 0, 0, 1), Vector4(5, -2, -1, 1));
  EXPECT_EQ(trs * Vector4(1, 0, 0, 0), Vector4(0, 0, -2, 0));
}

TEST(MatrixTest, InverseRoundTripsAndSingularGivesZero) {
  Matrix4x4 trs =
      Matrix4x4::TRS(Vector3(3, 4, 5), Quaternion::Euler(30, 60, 10), Vector3(0.5f, 2, 3));
  Matrix4x4 inv = trs.inverse();
  EXPECT_EQ(trs * inv, Matrix4x4::identity());
  EXPECT_EQ(inv * trs, Matrix4x4::identity());
  Vector3 p(-7, 2, 0.25f);
  EXPECT_EQ(inv.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p);
  // A projection's last row is not (0, 0, 0, 1), so this fails if the inverse assumes an affine
  // matrix.
  Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  EXPECT_EQ(proj * proj.inverse(), Matrix4x4::identity());

  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
  EXPECT_FLOAT_EQ(Matrix4x4::identity().determinant(), 1.0f);
  // A rotation has determinant 1, leaving the product of the scales: 0.5 * 2 * 3 = 3.
  EXPECT_NEAR(trs.determinant(), 3.0f, 1e-4f);
  // Zero scale on y makes the determinant 0; callers get the zero matrix, not infinities or an
  // exception.
  EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
}

TEST(MatrixTest, LookAtGivesCameraToWorld) {
  Matrix4x4 cam = Matrix4x4::LookAt(Vector3(10, 0, 0), Vector3::zero(), Vector3::up());
  EXPECT_EQ(cam.GetPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(cam.MultiplyVector(Vector3::forward()), Vector3::left());
  EXPECT_EQ(cam.MultiplyVector(Vector3::up()), Vector3::up());
  // Ten units ahead of a camera at x = 10 facing left is the origin, the point it looks at.
  EXPECT_EQ(cam.MultiplyPoint3x4(Vector3(0, 0, 10)), Vector3::zero());
}

TEST(MatrixTest, PerspectiveWithTheViewFlipMapsTheFrustumToClipSpace) {
  const float fov = 90, aspect = 2, zNear = 1, zFar = 100;
  Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // View space looks down -Z: near centre to depth -1, far centre to +1.
  EXPECT_EQ(proj.MultiplyPoint(Vector3(0, 0, -zNear)), Vector3(0, 0, -1));
  // Here w is 100, so this also proves that MultiplyPoint divides by w; at the near plane w is 1
  // and the divide would not show.
  EXPECT_EQ(proj.MultiplyPoint(Vector3(0, 0, -zFar)), Vector3(0, 0, 1));
  // tan(45) = 1: the top edge at the near plane is y = 1, the right edge x = aspect.
  EXPECT_EQ(proj.MultiplyPoint(Vector3(aspect, 1, -zNear)), Vector3(1, 1, -1));

  // The renderer's chain for a camera at (0, 0, -10) looking at the origin.
  Matrix4x4 camera = Matrix4x4::LookAt(Vector3(0, 0, -10), Vector3::zero(), Vector3::up());
  // LookAt gives camera to world, so it is inverted first. Its camera space looks along +Z while
  // the projection expects -Z, hence the z flip, which must come after the inverse. World (0, 0,
  // -9) becomes z = 1, then -1, the near plane.
  Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1)) * camera.inverse();
  Matrix4x4 viewProj = proj * view;
  Vector3 target = viewProj.MultiplyPoint(Vector3::zero());
  EXPECT_NEAR(target.x, 0.0f, 1e-6f);
  EXPECT_NEAR(target.y, 0.0f, 1e-6f);
  EXPECT_GT(target.z, -1.0f);
  EXPECT_LT(target.z, 1.0f);
  EXPECT_EQ(viewProj.MultiplyPoint(Vector3(0, 0, -9)), Vector3(0, 0, -1)) << "on the near plane";
  // World right stays screen right, world up screen up.
  EXPECT_GT(viewProj.MultiplyPoint(Vector3(1, 0, 0)).x, 0.0f);
  EXPECT_GT(viewProj.MultiplyPoint(Vector3(0, 1, 0)).y, 0.0f);

  // Near and far are given as positive distances, though the view space points they stand for have
  // negative z.
  Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
  EXPECT_EQ(ortho.MultiplyPoint(Vector3(2, 1, -0.5f)), Vector3(1, 1, -1));
  EXPECT_EQ(ortho.MultiplyPoint(Vector3(-2, -1, -10)), Vector3(-1, -1, 1));
}

}  // namespace
}  // namespace sc
