#pragma once
// The shared camera shake: jiggles the live virtual camera of the main camera's brain.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"

namespace sc {

class Transform;

class CameraShake : public Behaviour {
  SC_OBJECT(CameraShake, Behaviour)

  static void Reflect(Reflector<CameraShake>& r) {
    r.Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("frequency", &CameraShake::frequency);
  }

  // The scene's shake (set when it is created), or null.
  static CameraShake* Inst();
  // Shakes the live virtual camera for `duration` (at the defaults, one offset every 0.02 s).
  // Without an instance, a main camera brain or a live virtual camera nothing happens.
  static void Shake(float duration);

  void Awake() override;

 private:
  Routine Process(float duration, Ref<Transform> cam);

  float shakeAmount = 0.7f;
  float decreaseFactor = 1.f;
  float frequency = 50.f;
};

}  // namespace sc
