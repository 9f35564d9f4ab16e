// Generated sounds for the demo: no sound files needed.
#include <cmath>
#include <cstdint>

#include "content/demo/DemoParts.h"

namespace sc::content::demo {
namespace {

constexpr float kTwoPi = 6.2831853f;

// A repeatable noise value in -1..1 for sample i.
float Noise(int i) {
  uint32_t x = static_cast<uint32_t>(i) * 2654435761u;
  x ^= x >> 13;
  x *= 1274126177u;
  return static_cast<float>(x >> 8) / 8388608.f - 1.f;
}

}  // namespace

AudioClipPtr HumClip() {
  // Whole periods of 60 Hz fit the second, so the loop has no click.
  static AudioClipPtr clip = AudioClip::Create("EngineHum", 1.f, [](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    return 0.18f * std::sin(kTwoPi * 60 * t) + 0.08f * std::sin(kTwoPi * 120 * t) +
           0.04f * std::sin(kTwoPi * 180 * t + 0.5f);
  });
  return clip;
}

AudioClipPtr ClickClip() {
  static AudioClipPtr clip = AudioClip::Create("Click", 0.08f, [](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    return 0.5f * std::exp(-t * 60) * std::sin(kTwoPi * 900 * t);
  });
  return clip;
}

AudioClipPtr BoostClip() {
  static AudioClipPtr clip = AudioClip::Create("Boost", 0.45f, [](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    const float envelope = std::min(1.f, t * 30) * std::exp(-t * 6);
    return 0.35f * envelope * (0.6f * Noise(i) + 0.4f * std::sin(kTwoPi * (120 + 400 * t) * t));
  });
  return clip;
}

}  // namespace sc::content::demo
