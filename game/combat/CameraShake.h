#pragma once
// The shared camera shake: jiggles the live virtual camera of the main camera's brain. Each
// offset is a random point within shakeAmount of the camera's rest position; offsets come
// `frequency` times a second of game time while the duration drains by decreaseFactor per
// offset period, and the camera goes back to rest at the end. The component is enabled only
// while it shakes; its per-frame step does the timing, so a shake allocates nothing.
//
// A shake that starts while one runs on the same camera prolongs it to whichever ends later
// rather than running beside it: two shakes side by side would each take the other's offset for
// the rest position, and the later one to end would leave the camera displaced.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Vector3.h"

namespace sc {

class Transform;

class CameraShake : public Behaviour {
  SC_OBJECT(CameraShake, Behaviour)

  static void Reflect(Reflector<CameraShake>& r) {
    r.Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("frequency", &CameraShake::frequency);
  }

  CameraShake() { UseHooks(kUpdate); }

  // The scene's shake (set when it is created), or null.
  static CameraShake* Inst();
  // Shakes the live virtual camera for `duration` (at the defaults, ten offsets 0.02 s apart
  // for 0.2 s; Shake(0) none, and the component is disabled again at once). Without an
  // instance, a main camera brain or a live virtual camera nothing happens. The offsets are
  // scaled by the player's shake strength (Settings::CameraShake; 0: no shake at all). A shake
  // of 0.1 s or more (a hit, an explosion) also buzzes the device, unless vibration is off.
  static void Shake(float duration);

  // Whether a shake is running, and what is left of it.
  bool shaking() const { return static_cast<bool>(cam_); }
  float remaining() const { return remaining_; }

  void Awake() override;
  void Update() override;
  // Disabling (or hiding) the component ends a running shake with the camera at rest.
  void OnDisable() override;

 private:
  void Begin(float duration, Transform& cam);
  void Offset();
  void Rest();

  float shakeAmount = 0.7f;
  float decreaseFactor = 1.f;
  float frequency = 50.f;

  // The running shake: its camera, the camera's rest position, the duration left and the game
  // time until the next offset.
  Ref<Transform> cam_;
  Vector3 rest_;
  float remaining_ = 0.f;
  float wait_ = 0.f;
  float strength_ = 1.f;
};

}  // namespace sc
