#pragma once
// The flyer's flight on rigid-body physics. Each physics step: a lift that fades out with
// height, a yaw torque and a forward or backward push from the stick, a tilt of the model
// toward the travel direction; while the climb (Up) or descend (Down) button is held, the
// engine force and the fading height change and the body is pushed up or down. The engine
// force is kept when the button is released.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/shapes/HeliRotorController.h"

namespace sc {

class HelicopterController : public Behaviour {
  SC_OBJECT(HelicopterController, Behaviour)

  Ref<AudioSource> HelicopterSound;
  // The body pushed and turned; its transform is the one tilted.
  Ref<Rigidbody> HelicopterModel;
  float TurnForce = 3.f;
  float ForwardForce = 10.f;
  float ForwardTiltForce = 20.f;  // degrees of pitch at full forward stick
  float TurnTiltForce = 30.f;     // degrees of roll at full sideways stick
  // World height at which lift has faded to zero.
  float EffectiveHeight = 100.f;
  std::vector<Ref<HeliRotorController>> MainRotors;
  std::vector<Ref<HeliRotorController>> SubRotors;
  float turnTiltForcePercent = 1.5f;
  // Climb and descend buttons held (written by the flyer pad).
  bool Up = false;
  bool Down = false;
  Vector2 hTilt;  // roll (x) and pitch (y), degrees
  float hTurn = 0.f;
  Ref<Animator> anim;

  HelicopterController() { UseHooks(kFixedUpdate); }

  static void Reflect(Reflector<HelicopterController>& r);

  float EngineForce() const { return engineForce_; }
  // Also sets the rotors' spin and the engine sound's pitch.
  void EngineForce(float f);

  void FixedUpdate() override;

 private:
  float engineForce_ = 0.f;
};

}  // namespace sc
