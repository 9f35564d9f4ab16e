#include "engine/math/Random.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace sc {

namespace {

constexpr std::uint32_t kDefaultInitState = 0x5C17C17Au;

std::uint32_t Rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

// splitmix32-style mixer: spreads one 32-bit value over the four state words so that
// neighbouring InitState arguments give unrelated sequences.
std::uint32_t Mix(std::uint32_t& s) {
  std::uint32_t z = (s += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

RandomStream::RandomStream() { InitState(kDefaultInitState); }

RandomStream::RandomStream(std::uint32_t initState) { InitState(initState); }

void RandomStream::InitState(std::uint32_t initState) {
  std::uint32_t s = initState;
  for (auto& word : state_.s) word = Mix(s);
  // The mixer is a bijection per word, but guard the (astronomically unlikely) all-zero state.
  if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

void RandomStream::state(const RandomState& value) {
  if ((value.s[0] | value.s[1] | value.s[2] | value.s[3]) == 0)
    throw std::invalid_argument("RandomStream::state: the all-zero state is not valid");
  state_ = value;
}

std::uint32_t RandomStream::NextUInt() {
  // xoshiro128** by Blackman and Vigna.
  std::uint32_t* s = state_.s;
  std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float RandomStream::value() {
  // The top 24 bits over 2^24 - 1: every result is exact in float and both 0 and 1 occur.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  // Lemire's multiply-and-reject: unbiased for any span up to 2^32 - 1.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float RandomStream::Range(float min, float max) {
  float t = value();
  if (t >= 1.0f) return max;
  float r = min + (max - min) * t;
  // Rounding must not step outside the interval.
  float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
  return Mathf::Clamp(r, lo, hi);
}

Vector3 RandomStream::onUnitSphere() {
  // Archimedes: z uniform in [-1, 1] and a uniform longitude give a uniform point.
  float z = Range(-1.0f, 1.0f);
  float phi = Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 RandomStream::insideUnitSphere() {
  Vector3 dir = onUnitSphere();
  return dir * std::cbrt(value());
}

Vector2 RandomStream::insideUnitCircle() {
  float angle = Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomStream::rotation() {
  // Shoemake's uniform unit quaternion from three uniform numbers.
  float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3))
      .normalized();
}

RandomStream& Random::Stream() {
  static RandomStream stream;
  return stream;
}

}  // namespace sc
