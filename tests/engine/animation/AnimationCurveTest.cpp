/*
 * Evaluates small hand-built curves and compares the samples with values that can be worked out on
 * paper. Factory curves, explicit tangents and wrap modes are all read back through Evaluate,
 * while the last test edits the key list and checks the index each insertion reports. Every test
 * builds its own curves, so none depends on another.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationCurve.h"

namespace sc {
namespace {

TEST(AnimationCurveTest, EvaluatesHandValues) {
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  const AnimationCurve flat = AnimationCurve::Constant(0, 1, 3);
  struct Case {
    const AnimationCurve* curve;
    float t;
    float expected;
  } cases[] = {
      {&linear, 0.0f, 0.0f},  {&linear, 0.5f, 2.5f},    {&linear, 1.0f, 5.0f},
      {&linear, 2.0f, 10.0f}, {&linear, -1.0f, 0.0f},   {&linear, 5.0f, 10.0f},
      {&ease, 0.5f, 0.5f},    {&ease, 0.25f, 0.15625f}, {&ease, 0.75f, 0.84375f},
      {&flat, 0.3f, 3.0f},    {&flat, 9.0f, 3.0f},
  };
  // The ease curve is 3s^2 - 2s^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. Samples before the
  // first key or after the last take the end values, as linear does at -1 and 5.
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  // Slope 2 leaving 0 and arriving at 1 over a unit segment from 0 to 1: 2s^3 - 3s^2 + 2s.
  AnimationCurve c({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 2, 0)});
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(0.25f), 2 * 0.015625f - 3 * 0.0625f + 0.5f, 1e-5f);
  // An infinite tangent holds the value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WrapModesRepeatOutsideTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  c.postWrapMode = WrapMode::Loop;
  c.preWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(3.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);  // first lap back: mirrored
  // The second lap back runs forwards again, so -1.25 lands on 0.75.
  EXPECT_NEAR(c.Evaluate(-1.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
  AnimationCurve c;
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
  EXPECT_EQ(c.AddKey(2, 20), 0);
  // AddKey returns the index where the key lands: time 0 goes in ahead of time 2.
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.keys[1].value, 10.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 10.0f);
  c.RemoveKey(1);
  // An index past the end removes nothing.
  c.RemoveKey(7);
  EXPECT_EQ(c.length(), 2);
}

}  // namespace
}  // namespace sc
