#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>
#include <utility>

namespace sc {

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Critically damped spring, integrated with a rational approximation of exp(-omega * dt)
  // that stays stable for any step length.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float goal = target;
  float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the goal.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Round(float f) {
  // nearbyint follows the current rounding mode, which is round-half-to-even unless someone
  // changed it; do it by hand so nobody's fesetround can change our results.
  float r = std::round(f);  // halves away from zero
  if (std::fabs(f - std::trunc(f)) == 0.5f) {
    r = 2.0f * std::round(f * 0.5f);
  }
  return std::copysign(r, f);
}

int Mathf::RoundToInt(float f) { return static_cast<int>(Round(f)); }

bool Mathf::Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

namespace {

// Lattice permutation, built once by shuffling 0..255 with a fixed xorshift sequence so the
// noise is identical on every platform and run.
struct PermutationTable {
  std::array<std::uint8_t, 512> p{};
  PermutationTable() {
    std::array<std::uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
    std::uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      int j = static_cast<int>(s % static_cast<std::uint32_t>(i + 1));
      std::swap(base[i], base[j]);
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  }
};

const PermutationTable& Permutation() {
  static const PermutationTable table;
  return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset (x, y) with one of eight gradient directions.
float Gradient(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& p = Permutation().p;
  float fx = std::floor(x), fy = std::floor(y);
  // The lattice repeats every 256 cells; wrapping in float keeps huge inputs defined.
  auto cell = [](float f) { return static_cast<int>(f - 256.0f * std::floor(f / 256.0f)) & 255; };
  int xi = cell(fx), yi = cell(fy);
  float dx = x - fx, dy = y - fy;
  float u = Fade(dx), v = Fade(dy);
  int a = p[xi] + yi, b = p[xi + 1] + yi;
  float n00 = Gradient(p[a], dx, dy);
  float n10 = Gradient(p[b], dx - 1.0f, dy);
  float n01 = Gradient(p[a + 1], dx, dy - 1.0f);
  float n11 = Gradient(p[b + 1], dx - 1.0f, dy - 1.0f);
  float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  // The raw value stays within about [-1, 1] for these gradients.
  return Clamp01(n * 0.5f + 0.5f);
}

}  // namespace sc
