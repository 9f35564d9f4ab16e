/*
 * Checks how rotations are built from Euler angles, an axis and angle, or directions, and how they
 * are read back, blended and compared. A quaternion and its negation are the same rotation, so
 * several cases feed in negated values or compare by angle instead of by component. Angles are in
 * degrees throughout. EXPECT_EQ on quaternions uses their own tolerant equality, whose width the
 * last test brackets, while Euler read-back goes through the stricter ExpectEuler.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace sc {
namespace {

// Each nonzero component of a unit vector halfway between two axes.
constexpr float kHalfSqrt2 = 0.70710678f;

// Read-back angles must lie in [0, 360) and match the expected ones (up to a full turn).
void ExpectEuler(const Vector3& actual, const Vector3& expected) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(actual[i], 0.0f) << "component " << i << " of " << actual;
    EXPECT_LT(actual[i], 360.0f) << "component " << i << " of " << actual;
    // DeltaAngle takes the shortest way round, so 359.9999 matches an expected 0; the two checks
    // above still hold the raw value inside [0, 360).
    EXPECT_NEAR(Mathf::DeltaAngle(actual[i], expected[i]), 0.0f, 1e-3f)
        << "component " << i << ": " << actual << " vs " << expected;
  }
}

TEST(QuaternionTest, EulerReadsBackInZeroTo360) {
  // The out angles are the canonical form of in: 400 wraps to 40, -30 to 330, and a pitch of 120
  // folds back to 180 - 120 = 60.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-90, 0, 0}, {270, 0, 0}},
      {{90, 0, 0}, {90, 0, 0}},
      {{30, -45, 200}, {30, 315, 200}},
      {{10, 400, -30}, {10, 40, 330}},
      {{-45, 180, 90}, {315, 180, 90}},
      // Pitch beyond 90 has the same rotation with x folded back and y, z turned by 180.
      {{120, 0, 0}, {60, 180, 180}},
      // Gimbal lock: only y - z (x = 90) or y + z (x = 270) is defined; z reads back 0.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{-90, 10, 20}, {270, 30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler" << c.in);
    Quaternion q = Quaternion::Euler(c.in);
    // In gimbal lock these angles need not equal the input: (90, 50, 20) reads back as (90, 30,
    // 0). That is why the loop ends by rebuilding the rotation and comparing it with the original.
    Vector3 back = q.eulerAngles();
    ExpectEuler(back, c.out);
    // The rebuilt quaternion may be -q (the same rotation), so compare by angle.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), q), 0.0f, 1e-2f)
        << "read-back angles rebuild the same rotation";
  }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Z turns right into up, X by 0 leaves it, Y about up leaves it: up.
  EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());
  // X pitches forward down, then Y leaves down alone (Y first would give right).
  EXPECT_EQ(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // A product acts from right to left, so this turns by -70 about z, then 25 about x, then 40
  // about y, the same order that Euler must use.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(25, Vector3::right()) *
                        Quaternion::AngleAxis(-70, Vector3::forward());
  EXPECT_EQ(Quaternion::Euler(25, 40, -70), composed);
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward(), Vector3::right())
      << "axis is normalised";
  // A zero axis gives no direction to turn about, so the angle is ignored.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
  float angle = 0;
  Vector3 axis;
  // The axis goes in with length sqrt(2) and must come out with length 1.
  Quaternion::AngleAxis(135, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 135.0f, 1e-3f);
  EXPECT_EQ(axis, Vector3(kHalfSqrt2, kHalfSqrt2, 0));
  // The identity has no axis of its own, so right stands in. Both variables still hold the values
  // from the 135 degree case, which shows that they are overwritten.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0));
  // Looking down and forward in equal parts is a pitch of +45: positive x turns forward towards
  // down.
  EXPECT_EQ(Quaternion::LookRotation(Vector3(0, -1, 1)), Quaternion::Euler(45, 0, 0));
  // A zero direction gives nothing to look along and falls back to the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // A custom up rolls the rotation.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
            Quaternion::Euler(0, 0, -90));

  Vector3 dir(3, 2, -1);
  Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_EQ(q * Vector3::forward(), dir.normalized());
  Vector3 up = q * Vector3::up();
  // Up cannot be exactly world up because dir is tilted; it has to be perpendicular to dir, yet
  // still on the upper side.
  EXPECT_GT(up.y, 0.0f);
  EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "no roll: right stays level";

  // Looking straight along up still points forward there.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(QuaternionTest, FromToRotation) {
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::right(), Vector3::up()) * Vector3::right(),
            Vector3::up());
  // The lengths 2 and 7 must have no effect, since the directions alone define the turn.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3(2, 0, 0), Vector3(0, 0, 7)) * Vector3::right(),
            Vector3::forward());
  // Between opposite vectors the turn axis is not unique, so the test checks where forward lands
  // and not which quaternion comes back.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
            Vector3::back());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpAndLerpHalfway) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
  // Halfway, a normalised linear blend meets the spherical one by symmetry, so both can expect 45
  // degrees.
  EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b) << "t is clamped";
  // Unclamped, t = 2 goes on past b by another 90 degrees.
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  // The same rotation written with the opposite sign still takes the short way.
  Quaternion negated(-b.x, -b.y, -b.z, -b.w);
  // The dot product with the negated end is below zero. Without a sign flip the blend would go the
  // long way round, through 270 degrees, and its midpoint would not be 45.
  EXPECT_EQ(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Lerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0));
  // At 0.01 degrees the cosine of the half angle rounds to 1 in a float, so the textbook slerp
  // weights would become 0 / 0. Nearly equal ends therefore need their own handling.
  Quaternion tiny = Quaternion::Euler(0, 0.01f, 0);
  EXPECT_EQ(Quaternion::Slerp(a, tiny, 0.5f), Quaternion::Euler(0, 0.005f, 0));
}

TEST(QuaternionTest, AngleInverseAndRotateTowards) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  // The dot product here is -1, so the angle has to come from its absolute value; otherwise this
  // would read 360.
  EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
  Quaternion r = Quaternion::Euler(10, 70, -20);
  EXPECT_EQ(r * Quaternion::Inverse(r), Quaternion::identity());
  Vector3 v(1, 2, 3);
  EXPECT_EQ(Quaternion::Inverse(r) * (r * v), v);
  // The step is a limit in degrees: 30 of the 90 are covered here, and below a limit of 200 stops
  // at the target.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), q, 30), Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), q, 200), q);
  EXPECT_EQ(q * q, Quaternion::Euler(0, 180, 0));
}

TEST(QuaternionTest, EqualityUsesTheDotRule) {
  Quaternion q = Quaternion::Euler(0, 40, 0);
  // The dot product of two rotations is the cosine of half the angle between them: about 0.9999996
  // for 0.1 degrees and 0.99996 for 1 degree. The threshold lies between, so EXPECT_EQ cannot tell
  // rotations 0.1 degrees apart here.
  EXPECT_TRUE(q == Quaternion::Euler(0, 40.1f, 0));
  EXPECT_FALSE(q == Quaternion::Euler(0, 41, 0));
  EXPECT_TRUE(q != Quaternion::Euler(0, 41, 0));
  // Length 0 cannot be divided out, so the identity is returned; in the next case w = 2 is simply
  // scaled to 1.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
  EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity());
  Vector3 back = Quaternion(0, 0, 0, 0).eulerAngles();
  EXPECT_EQ(back, Vector3::zero());
}

}  // namespace
}  // namespace sc
