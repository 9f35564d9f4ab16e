/*
 * Pins down the numeric results of the Mathf helpers, from rounding and interpolation to angles,
 * damping and noise. Most tests compare single calls or small tables with values worked out by
 * hand; damping and noise are run over many steps or samples and checked for bounds and
 * smoothness. Exact comparison is used where the result must match to the bit, and a tolerance
 * where float arithmetic may round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

namespace sc {
namespace {

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike std::round, which
// gives 3 for 2.5.
TEST(MathfTest, RoundSendsHalvesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},   {-1.5f, -2.0f},
               {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {-0.7f, -1.0f}, {7.0f, 7.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  float negHalf = Mathf::Round(-0.5f);
  EXPECT_EQ(negHalf, 0.0f);
  // Since -0 equals 0 in a comparison, the sign bit has to be tested separately.
  EXPECT_TRUE(std::signbit(negHalf)) << "Round(-0.5) is -0";
}

TEST(MathfTest, FloorCeilAndSign) {
  // Floor goes towards minus infinity; a plain cast to int would turn -0.5 into 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
  // Zero of either sign counts as positive, so callers get 1 here and not 0.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  // The range may run downwards: (12 - 20) / (10 - 20) is 0.8.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
  // Equal ends would divide zero by zero, so the result is fixed at 0.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegativeInput) {
  // Repeat wraps upwards, so -1 over length 3 gives 2. PingPong has a period of twice the length:
  // 7 over 3 leaves 1 after taking off 6, and 2.5 over 2 is on its way back at 4 - 2.5 = 1.5.
  struct Case {
    float t, length, repeat, pingPong;
  } cases[] = {
      {-1.0f, 3.0f, 2.0f, 1.0f}, {7.0f, 3.0f, 1.0f, 1.0f}, {-3.0f, 3.0f, 0.0f, 3.0f},
      {-0.5f, 1.0f, 0.5f, 0.5f}, {2.5f, 2.0f, 0.5f, 1.5f}, {0.0f, 2.0f, 0.0f, 0.0f},
      {5.0f, 2.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t << " " << c.length;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t << " " << c.length;
  }
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
  // The plain difference of 340 is more than half a turn, so a full turn comes off: 340 - 360 =
  // -20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  // A half turn could go either way; it is reported as +180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 30.0f), 30.0f);
  // The result is start plus part of the short way, 350 + 10, and is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Once the step covers the remaining 20 degrees the target comes back as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 4.0f), 6.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 5.0f, 1.0f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -1.0f), -1.0f) << "negative delta backs away";
}

TEST(MathfTest, SmoothStepEasesAndClamps) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.75f), 18.4375f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
  // SmoothDamp updates velocity through its argument, so the caller must pass the same variable at
  // each step.
  float value = 0.0f, velocity = 0.0f, previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_LE(value, 10.0f) << "step " << i;
    ASSERT_GE(value, previous) << "step " << i;
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);

  // Both are cleared so that the capped run starts from rest.
  value = 0.0f;
  velocity = 0.0f;
  for (int i = 0; i < 50; ++i) {
    value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 2.0f, 0.02f);
  }
  // One second at a cap of 2 units per second.
  EXPECT_LE(value, 2.0f + 1e-3f);
  // Without a lower bound, a value that never moved would pass the check on the cap.
  EXPECT_GT(value, 1.5f);
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The tolerance grows with the values: 0.5 apart passes at a million, while 0.00001 apart fails
  // at 1.
  EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, PerlinNoiseIsSmoothBoundedAndRepeatable) {
  // Gradient noise is zero at whole coordinates, which becomes 0.5 in the range 0 to 1.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      // The uneven steps place samples all over the cells, and x starts at -5 to cover negative
      // coordinates.
      float x = i * 0.173f - 5.0f, y = j * 0.131f + 2.0f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      lo = Mathf::Min(lo, n);
      hi = Mathf::Max(hi, n);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      ASSERT_NEAR(n, Mathf::PerlinNoise(x + 0.001f, y), 0.01f) << "continuity at " << x << "," << y;
    }
  }
  EXPECT_LT(lo, 0.3f) << "noise should vary";
  EXPECT_GT(hi, 0.7f) << "noise should vary";
  EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
  // At this size the cell position has no useful fraction left, so only the bounds are checked.
  float huge = Mathf::PerlinNoise(1e30f, -1e30f);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LE(huge, 1.0f);
}

}  // namespace
}  // namespace sc
