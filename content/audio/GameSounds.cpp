#include "content/audio/GameSounds.h"

#include <cmath>

namespace sc::content {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A soft looping chord; whole periods fit the clip so the loop does not click.
AudioClipPtr Tune(const char* name, float root) {
  return AudioClip::Create(name, 4.f, [root](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    const float beat = 0.6f + 0.4f * std::sin(kTwoPi * 0.5f * t);
    return 0.08f * beat *
           (std::sin(kTwoPi * root * t) + 0.6f * std::sin(kTwoPi * root * 1.5f * t) +
            0.4f * std::sin(kTwoPi * root * 2.f * t));
  });
}

}  // namespace

AudioClipPtr MenuMusic() {
  static AudioClipPtr clip = Tune("MenuMusic", 220.f);
  return clip;
}

AudioClipPtr GameMusic() {
  static AudioClipPtr clip = Tune("GameMusic", 165.f);
  return clip;
}

AudioClipPtr ButtonClickClip() {
  static AudioClipPtr clip = AudioClip::Create("ButtonClick", 0.06f, [](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    return 0.4f * std::exp(-t * 80) * std::sin(kTwoPi * 1200 * t);
  });
  return clip;
}

}  // namespace sc::content
