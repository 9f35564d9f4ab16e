/*
 * Covers the 2, 3 and 4 component vectors: tolerant equality, arithmetic, conversions, angles, and
 * the functions that step or blend towards a target. The equality test matters to the rest, since
 * EXPECT_EQ on vectors goes through that tolerance, while scalar results are compared on their own
 * terms. Zero, parallel and opposite vectors come up again and again because they leave no
 * direction to work with. Where such input has many valid answers, the tests check properties of
 * the result instead of one fixed vector.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sc {
namespace {

// Sine and cosine of 45 degrees, used for directions halfway between two axes.
constexpr float kHalfSqrt2 = 0.70710678f;

// The limit on the squared distance lies between 9.8e-11 and 1.02e-10. Two components that are
// each off by 8e-6 add 6.4e-11 apiece, 1.28e-10 together, so such vectors differ although either
// error alone would pass.
TEST(VectorTest, EqualityThresholdIsOnTheSquaredDistance) {
  // 9.9e-6^2 = 9.8e-11 is inside the threshold, 1.01e-5^2 = 1.02e-10 outside.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 9.9e-6f, 2, 3));
  // Floats near 1 are about 1.2e-7 apart, so the offset is stored as roughly 1.013e-5, still
  // outside the limit.
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 1.01e-5f, 2, 3));
  EXPECT_TRUE(Vector3(0, 0, 0) != Vector3(0, 0, 1.01e-5f));
  // The rule is on the whole difference, not per component.
  EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(8e-6f, 8e-6f, 0));
  EXPECT_TRUE(Vector2(0, 0) == Vector2(9.9e-6f, 0));
  EXPECT_FALSE(Vector2(0, 0) == Vector2(0, 1.01e-5f));
  EXPECT_TRUE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 9.9e-6f));
  EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 1.01e-5f));
}

TEST(VectorTest, OperatorsAndIndexing) {
  Vector3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a + b, Vector3(5, 7, 9));
  EXPECT_EQ(b - a, Vector3(3, 3, 3));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  EXPECT_EQ(b / 2.0f, Vector3(2, 2.5f, 3));
  Vector3 c = a;
  // Step by step: (5, 7, 9), (4, 6, 8), (8, 12, 16), (2, 3, 4).
  c += b;
  c -= Vector3(1, 1, 1);
  c *= 2.0f;
  c /= 4.0f;
  EXPECT_EQ(c, Vector3(2, 3, 4));
  // Indexing returns a reference, so it can be written through as well as read.
  c[1] = 10.0f;
  EXPECT_EQ(c[0], 2.0f);
  EXPECT_EQ(c[1], 10.0f);
  EXPECT_EQ(c[2], 4.0f);
  // Both ends of the index are checked, and each vector size has its own upper limit.
  EXPECT_THROW(c[3], std::out_of_range);
  EXPECT_THROW(c[-1], std::out_of_range);
  Vector2 d(1, 2);
  EXPECT_THROW(d[2], std::out_of_range);
  Vector4 e(1, 2, 3, 4);
  EXPECT_EQ(e[3], 4.0f);
  EXPECT_THROW(e[4], std::out_of_range);
  EXPECT_EQ(Vector2(1, 2) * 3.0f, Vector2(3, 6));
  EXPECT_EQ(3.0f * Vector2(1, 2) - Vector2(1, 1), Vector2(2, 5));
}

TEST(VectorTest, ConversionsBetweenSizes) {
  // Going to a larger vector fills the new components with 0; going to a smaller one drops the
  // last.
  Vector3 fromTwo = Vector2(1, 2);
  EXPECT_EQ(fromTwo, Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  // The added w is 0, so a matrix multiplied with this Vector4 treats it as a direction and leaves
  // out its translation.
  Vector4 fromThree = Vector3(1, 2, 3);
  EXPECT_EQ(fromThree, Vector4(1, 2, 3, 0));
  EXPECT_EQ(static_cast<Vector3>(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
}

TEST(VectorTest, MagnitudeAndNormalize) {
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25.0f);
  EXPECT_EQ(Vector3(0, 0, 5).normalized(), Vector3::forward());
  // Below a minimum length the result is zero rather than a direction made of rounding noise, so
  // callers cannot count on a unit vector coming back.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero()) << "too short for a direction";
  Vector3 v(0, -3, 0);
  // Changes the vector in place, while normalized() returns a new one.
  v.Normalize();
  EXPECT_EQ(v, Vector3::down());
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
  EXPECT_EQ(Vector2(0, 0).normalized(), Vector2::zero());
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
  EXPECT_FLOAT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, 1)), 10.0f);
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
  // Each pair of axes in the cycle right, up, forward gives the next one; swapping the arguments
  // negates the result.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
  EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(VectorTest, AngleIsZeroForZeroVectors) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
  // Lengths do not affect the angle; these vectors point in opposite ways.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(2, 0, 0), Vector3(-5, 0, 0)), 180.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 45.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::up(), Vector3::zero()), 0.0f);
  // These are perpendicular, but too short to count as directions, so the angle is 0 and not 90.
  EXPECT_EQ(Vector3::Angle(Vector3(1e-9f, 0, 0), Vector3(0, 1e-9f, 0)), 0.0f);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(VectorTest, SignedAngleSignFollowsTheAxis) {
  // Turning from forward to right is clockwise seen from above: positive about up.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  // Reversing the axis flips the sign, and so does swapping the two vectors, as the next case
  // shows.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()),
                  -90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()),
                  -90.0f);
  // In 2D there is no axis to choose: counter-clockwise, from right towards up, is positive.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(VectorTest, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 5.0f), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 4, 0), 0.25f), Vector3(0, 0.25f, 0));
  // Start and target coincide, so the distance is 0 and must not be used as a divisor.
  EXPECT_EQ(Vector3::MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 1.0f), Vector3(1, 1, 1));
  // The distance is 5, so a step of 2.5 gets exactly halfway.
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 2.5f), Vector2(1.5f, 2.0f));
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 6.0f), Vector2(3, 4));
}

TEST(VectorTest, LerpClampsAndLerpUnclampedDoesNot) {
  Vector3 a(0, 0, 0), b(10, -10, 2);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 1));
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  // The clamp works at both ends: a t below 0 gives the start.
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, -15, 3));
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 2.0f), Vector2(2, 4));
}

TEST(VectorTest, ProjectionsReflectionAndClamp) {
  // The length of the second vector cancels out: (1*0 + 1*2) / 4 * (0, 2, 0) = (0, 1, 0).
  EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3(0, 2, 0)), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 1, 0), Vector3::up()), Vector3(1, 0, 0));
  // Projecting on a zero vector gives zero, so taking that part away leaves the input unchanged.
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 1, 0), Vector3::zero()), Vector3(1, 1, 0));
  // v - 2 * Dot(v, n) * n with a dot product of -1 adds 2 to y.
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
  // The length is 5, so the vector is halved; one already within the limit is returned as it is.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0, 10), 1.0f), Vector2(0, 1));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
  // The quarter turn is counter-clockwise, matching the positive sense of the 2D SignedAngle.
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

TEST(VectorTest, SlerpTurnsDirectionAndInterpolatesLength) {
  EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f),
            Vector3(kHalfSqrt2, 0, kHalfSqrt2));
  // Direction and length are blended separately: 45 degrees between the axes, and halfway from 2
  // to 4 is 3.
  EXPECT_EQ(Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f),
            Vector3(3 * kHalfSqrt2, 0, 3 * kHalfSqrt2));
  EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::forward(), 2.0f), Vector3::forward());
  // Opposite directions: any halfway direction perpendicular to both will do.
  Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  // Many halfway directions are valid here, so the test asks for unit length and a right angle to
  // both ends, not for one vector.
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(half.x, 0.0f, 1e-5f);
  // A zero end falls back to a straight line.
  EXPECT_EQ(Vector3::Slerp(Vector3::zero(), Vector3(0, 2, 0), 0.5f), Vector3(0, 1, 0));
}

TEST(VectorTest, RotateTowardsLimitsAngleAndLength) {
  // The angle limit is in radians here, unlike Quaternion::RotateTowards, which takes degrees. The
  // last argument limits how much the length may change.
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0.0f),
            Vector3(kHalfSqrt2, 0, kHalfSqrt2));
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 0.0f),
            Vector3::right());
  // The turn completes because 10 radians is far more than a quarter turn, but the length may grow
  // by just 1, from 1 to 2 instead of 5.
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3(5, 0, 0), 10.0f, 1.0f),
            Vector3(2, 0, 0));
  // No turn is allowed, and the length limit of 10 does not carry it past 0.5.
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3(0, 0, 0.5f), 0.0f, 10.0f),
            Vector3(0, 0, 0.5f));
}

TEST(VectorTest, SmoothDampReachesTheTarget) {
  // The velocity is carried from one call to the next, so the same variable has to be passed in
  // each step; resetting it would restart the motion.
  Vector3 position(0, 0, 0), velocity;
  Vector3 target(3, -4, 12);
  for (int i = 0; i < 300; ++i) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
    // The target is sqrt(9 + 16 + 144) = 13 from the start at the origin, so a longer position
    // would mean an overshoot.
    ASSERT_LE(position.magnitude(), 13.0f + 1e-4f) << "step " << i;
  }
  // 300 steps of 0.02 make 6 seconds, or 30 times the smoothing time of 0.2, ample for settling.
  EXPECT_NEAR(Vector3::Distance(position, target), 0.0f, 1e-3f);
  Vector2 p2(0, 0), v2;
  for (int i = 0; i < 300; ++i) {
    p2 = Vector2::SmoothDamp(p2, Vector2(1, 1), v2, 0.2f, 100.0f, 0.02f);
  }
  EXPECT_NEAR(Vector2::Distance(p2, Vector2(1, 1)), 0.0f, 1e-3f);
}

TEST(VectorTest, OrthoNormalizeBuildsAnOrthonormalFrame) {
  Vector3 n(0, 2, 0), t(1, 1, 0), b(1, 1, 1);
  // All three vectors are changed in place, and their order matters. n keeps its direction, t
  // loses its part along n and becomes (1, 0, 0), and b loses its parts along both and becomes (0,
  // 0, 1).
  Vector3::OrthoNormalize(n, t, b);
  EXPECT_EQ(n, Vector3::up());
  EXPECT_EQ(t, Vector3::right());
  EXPECT_EQ(b, Vector3::forward());
  Vector3 n2(1, 0, 0), t2(3, 0, 0);  // parallel: any perpendicular
  // Taking the part along n2 out of t2 leaves nothing to normalise, so a perpendicular has to be
  // made up. Any one is valid, hence the checks on angle and length alone.
  Vector3::OrthoNormalize(n2, t2);
  EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-6f);
  EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace sc
