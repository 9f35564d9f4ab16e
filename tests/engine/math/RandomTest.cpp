/*
 * Tests the repeatable random stream and the shared static one that runs on the same generator.
 * Limits are not left to luck: StateProducing works the output formula backwards to a state whose
 * next raw output is a chosen number, so that the lowest and highest draws can be checked exactly.
 * The statistical tests use fixed initial states, so their outcome does not vary between runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/math/Random.h"

namespace sc {
namespace {

// Draws n values in order and leaves the stream advanced by n, so a second call continues the
// sequence.
std::vector<float> Values(RandomStream& s, int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(s.value());
  return out;
}

// Inverse of an odd number modulo 2^32 (Newton's iteration doubles the correct bits each step).
std::uint32_t InverseOdd(std::uint32_t a) {
  // An odd number is its own inverse modulo 8, so the start has 3 correct bits. They grow to 6,
  // 12, 24 and 48, so five rounds cover all 32. An even number has no inverse.
  std::uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

// A state whose next raw output is exactly `bits`: the generator outputs
// rotl(s[1] * 5, 7) * 9, so undo each step.
RandomState StateProducing(std::uint32_t bits) {
  std::uint32_t r = bits * InverseOdd(9);
  // Rotating right by 7 undoes the rotate left by 7.
  r = (r >> 7) | (r << 25);
  RandomState st;
  st.s[0] = 1;  // never all zero
  // For bits = 0 this word is 0 as well, which is why s[0] has to be nonzero.
  st.s[1] = r * InverseOdd(5);
  return st;
}

TEST(RandomTest, InitStateMakesSequencesRepeatable) {
  RandomStream a(42), b(42), c(43);
  std::vector<float> first = Values(a, 20);
  EXPECT_EQ(first, Values(b, 20));
  EXPECT_NE(first, Values(c, 20)) << "neighbouring initial states give different sequences";
  // The stream is 20 draws in by now, so this shows that InitState forgets everything drawn
  // before.
  a.InitState(42);
  EXPECT_EQ(first, Values(a, 20));

  // The shared stream is the same generator.
  Random::InitState(42);
  for (float f : first) EXPECT_EQ(Random::value(), f);
}

TEST(RandomTest, StateSavesAndRestoresASequence) {
  RandomStream s(7);
  // Moves off the initial state, so that the saved one lies in the middle of a sequence.
  s.value();
  RandomState saved = s.state();
  std::vector<float> next = Values(s, 10);
  s.state(saved);
  EXPECT_EQ(next, Values(s, 10));

  RandomState before = s.state();
  // The check has to come before anything is stored, or the comparison below would fail.
  EXPECT_THROW(s.state(RandomState{}), std::invalid_argument);
  EXPECT_EQ(s.state(), before) << "a rejected state leaves the stream as it was";
}

TEST(RandomTest, ValueAndFloatRangeIncludeBothEnds) {
  RandomStream s;
  // A crafted state fixes just one draw, so it is set again before each call.
  s.state(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(s.value(), 1.0f);
  s.state(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(s.Range(2.0f, 5.0f), 5.0f);
  s.state(StateProducing(0xFFFFFFFFu));
  // In floats 0.1 + (0.3 - 0.1) may round away from 0.3, yet the upper end must be hit exactly.
  EXPECT_EQ(s.Range(0.1f, 0.3f), 0.3f);
  s.state(StateProducing(0u));
  EXPECT_EQ(s.value(), 0.0f);
  s.state(StateProducing(0u));
  EXPECT_EQ(s.Range(2.0f, 5.0f), 2.0f);
  s.state(StateProducing(0u));
  EXPECT_EQ(s.Range(5.0f, 2.0f), 5.0f) << "reversed bounds are fine";

  s.InitState(1);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float f = s.Range(-1.0f, 3.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 3.0f);
    sum += f;
  }
  // The mean of a uniform draw on [-1, 3] is 1, and over 10000 draws it strays by about 0.012,
  // well inside 0.05.
  EXPECT_NEAR(sum / 10000, 1.0, 0.05);
}

TEST(RandomTest, IntRangeExcludesMax) {
  RandomStream s(3);
  int counts[3] = {};
  for (int i = 0; i < 3000; ++i) {
    // Integer arguments pick the overload that leaves out max; float arguments pick the one that
    // includes it.
    int v = s.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[v];
  }
  for (int c : counts) EXPECT_GT(c, 850) << "roughly uniform";

  // The largest raw output maps to max - 1, never max.
  s.state(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(s.Range(10, 20), 19);
  s.state(StateProducing(0u));
  EXPECT_EQ(s.Range(10, 20), 10);

  EXPECT_EQ(s.Range(5, 5), 5);
  // An empty or reversed integer range returns the first argument.
  EXPECT_EQ(s.Range(5, 2), 5);
  std::set<int> negatives;
  for (int i = 0; i < 100; ++i) negatives.insert(s.Range(-3, -1));
  EXPECT_EQ(negatives, (std::set<int>{-3, -2}));
  for (int i = 0; i < 100; ++i) {
    // This range is 2^32 - 1 wide, which overflows an int, so the width needs unsigned or wider
    // arithmetic.
    int v = s.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, GeometricSamplesStayInShape) {
  RandomStream s(11);
  Vector3 sphereSum, ballSum;
  for (int i = 0; i < 2000; ++i) {
    Vector3 on = s.onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    sphereSum += on;
    Vector3 in = s.insideUnitSphere();
    ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
    ballSum += in;
    ASSERT_LE(s.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    Quaternion q = s.rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // The mean of 2000 independent unit vectors is typically about 1 / sqrt(2000) = 0.022 long, so
  // 0.06 leaves room for chance but not for a bias.
  EXPECT_LT((sphereSum / 2000.0f).magnitude(), 0.06f) << "no preferred direction";
  EXPECT_LT((ballSum / 2000.0f).magnitude(), 0.05f) << "no preferred direction";

  Random::InitState(5);
  EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
  EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
  EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
  int v = Random::Range(0, 1);
  EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace sc
