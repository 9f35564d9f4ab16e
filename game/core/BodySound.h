#pragma once
// The sounds of a body that is not the player's (shape-shifting enemies, creatures, their
// cars): its footsteps by the distance it moves along the ground, and a shot for every shot of
// its weapon controller's launchers. Put it on a child of the body with the one-shot source.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace sc {

class BodySound : public Behaviour {
  SC_OBJECT(BodySound, Behaviour)

  // Default: the source on this object.
  Ref<AudioSource> source;
  AudioClipPtr step;
  // Metres per footstep; 0: no footsteps (a car, a flyer).
  float stride = 0.0f;
  float stepVolume = 0.6f;
  AudioClipPtr shot;
  float shotVolume = 0.5f;
  float shotPitch = 1.0f;

  BodySound() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<BodySound>& r) {
    r.Field("source", &BodySound::source)
        .Field("step", &BodySound::step)
        .Field("stride", &BodySound::stride)
        .Field("stepVolume", &BodySound::stepVolume)
        .Field("shot", &BodySound::shot)
        .Field("shotVolume", &BodySound::shotVolume)
        .Field("shotPitch", &BodySound::shotPitch);
  }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vector3 last_;
  float walked_ = 0.0f;
  int steps_ = 0;
  std::vector<int> shots_;
};

}  // namespace sc
