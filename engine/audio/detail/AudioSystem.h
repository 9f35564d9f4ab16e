#pragma once
// The sources with something playing; advanced once per frame (after the clocks, before
// any hook) and walked by the mixer.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace sc {
class AudioSource;
}

namespace sc::detail {

class AudioSystem final : public EngineSystem {
 public:
  static AudioSystem& Get();

  void Add(AudioSource& s);
  void Remove(AudioSource& s);
  const std::vector<AudioSource*>& playing() const { return playing_; }

  void BeginFrame() override;
  void OnEngineReset() override;

  // The listener's motion over the last frame (world units per second), for the doppler shift.
  Vector3 listenerVelocity() const { return listenerVelocity_; }
  // The mixer's limiter gain (1: not limiting), kept from buffer to buffer.
  float limiterGain = 1.0f;

 private:
  std::vector<AudioSource*> playing_;
  Vector3 listenerVelocity_;
  Vector3 listenerLast_;
  const void* listenerSeen_ = nullptr;
};

}  // namespace sc::detail
