#pragma once
// The sources with something playing; advanced once per frame (after the clocks, before
// any hook) and walked by the mixer.
#include <vector>

#include "engine/core/EngineSystem.h"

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

 private:
  std::vector<AudioSource*> playing_;
};

}  // namespace sc::detail
