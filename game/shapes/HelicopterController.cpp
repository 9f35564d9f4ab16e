/*
 * Turns stick axes and the two button flags into forces on the model's body, once per physics
 * step. Lift, yaw and push are multiplied by the body's mass, so the tuning values act as
 * accelerations whatever the body weighs. The buttons are handled last, so an engine force or
 * fading height they change first affects lift in the next step. Between steps the eased turn and
 * tilt live in hTurn and hTilt.
 */
#include "game/shapes/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace sc {

void HelicopterController::Reflect(Reflector<HelicopterController>& r) {
  r.Field("HelicopterSound", &HelicopterController::HelicopterSound)
      .Field("HelicopterModel", &HelicopterController::HelicopterModel)
      .Field("TurnForce", &HelicopterController::TurnForce)
      .Field("ForwardForce", &HelicopterController::ForwardForce)
      .Field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
      .Field("TurnTiltForce", &HelicopterController::TurnTiltForce)
      .Field("EffectiveHeight", &HelicopterController::EffectiveHeight)
      .Field("MainRotors", &HelicopterController::MainRotors)
      .Field("SubRotors", &HelicopterController::SubRotors)
      .Field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
      .Field("Up", &HelicopterController::Up)
      .Field("Down", &HelicopterController::Down)
      .Field("hTilt", &HelicopterController::hTilt)
      .Field("hTurn", &HelicopterController::hTurn)
      .Field("anim", &HelicopterController::anim);
}

// Rotor spin and sound pitch saturate long before the force does: main rotors at 37.5 (37.5 * 80 =
// 3000), the pitch at 48 and sub rotors at 75. A negative force stops the rotors and drops the
// pitch to 0 but is still stored, so the lift can pull down.
void HelicopterController::EngineForce(float f) {
  for (const Ref<HeliRotorController>& rotor : MainRotors)
    if (rotor) rotor->RotarSpeed(std::clamp(f * 80.f, 0.f, 3000.f));
  for (const Ref<HeliRotorController>& rotor : SubRotors)
    if (rotor) rotor->RotarSpeed(std::clamp(f * 40.f, 0.f, 3000.f));
  if (HelicopterSound) HelicopterSound->pitch = std::clamp(f / 40.f, 0.f, 1.2f);
  engineForce_ = f;
}

void HelicopterController::FixedUpdate() {
  Rigidbody* body = HelicopterModel.get();
  if (!body) return;
  Transform* model = body->transform();
  const float mass = body->mass();
  const float dt = Time::deltaTime();

  // Lift. At a fading height of 0 the ratio is inf, -inf or NaN; NaN (height 0) counts as
  // having reached it.
  const float t = model->position().y / EffectiveHeight;
  // The lift share falls linearly: at height 25 with a fading height of 100, t is 0.25 and 0.75 of
  // the engine force remains.
  const float w = std::isnan(t) ? 0.f : 1.f - std::clamp(t, 0.f, 1.f);
  body->AddRelativeForce(Vector3::up() * (EngineForce() * w * mass));

  // Turn: the stick's sideways axis, or the drag area when the stick is centred.
  const float horizontal = Input::GetAxis("Horizontal");
  const float x = horizontal == 0.f ? Input::GetAxis("Mouse X") : horizontal;
  float v = Input::GetAxis("Vertical");
  // Forward stick blends in a weaker turn; backward stick leaves it alone. With TurnForce 3,
  // turnTiltForcePercent 1.5 and x = 1, v = 0 gives 3, while v = 1 gives 3 * (1 + (0.5 - 1)) =
  // 1.5.
  const float turn =
      TurnForce * (x + (x * (turnTiltForcePercent - std::fabs(v)) - x) * std::clamp(v, 0.f, 1.f));
  hTurn += (turn - hTurn) * std::clamp(dt * TurnForce, 0.f, 1.f);
  body->AddRelativeTorque(Vector3(0.f, hTurn * mass, 0.f));

  // Push.
  v = Input::GetAxis("Vertical");
  if (v > 0.f) {
    if (anim) {
      anim->SetFloat("FlapSpeed", 1.f);
      anim->SetFloat("Land", 0.f);
      anim->SetFloat("Flap", 1.f);
    }
    body->AddRelativeForce(Vector3::forward() * std::max(0.f, v * ForwardForce * mass));
  } else if (v < 0.f) {
    body->AddRelativeForce(Vector3::forward() * (v * ForwardForce * mass));
  }

  // Tilt toward the stick.
  const float k = std::clamp(dt, 0.f, 1.f);
  hTilt.x += (Input::GetAxis("Horizontal") * TurnTiltForce - hTilt.x) * k;
  hTilt.y += (Input::GetAxis("Vertical") * ForwardTiltForce - hTilt.y) * k;
  // The tilt is written straight to the rotation, while the yaw is read back from the model so the
  // heading built up by the torque survives.
  model->localRotation(Quaternion::Euler(hTilt.y, model->localEulerAngles().y, -hTilt.x));

  if (Up) {
    if (anim) {
      anim->SetFloat("FlapSpeed", 2.f);
      anim->SetFloat("Land", 0.f);
      anim->SetFloat("Flap", 1.f);
    }
    // The limit is tested before the addition, so the force can end up to half a unit above 200.
    if (EngineForce() < 200.f) {
      EngineForce(EngineForce() + 0.5f);
      body->AddForce(Vector3::up() * (1500.f * mass * dt));
    }
    if (EffectiveHeight < 100.f) EffectiveHeight += 40.f * dt;
  }
  if (Down) {
    if (anim) {
      anim->SetFloat("FlapSpeed", 1.f);
      anim->SetFloat("Land", 1.f);
    }
    if (EngineForce() > -5.f) {
      EngineForce(EngineForce() - 0.6f);
      body->AddForce(Vector3::down() * (1500.f * mass * dt));
    }
    if (EffectiveHeight > 0.f) EffectiveHeight -= 50.f * dt;
  }
}

}  // namespace sc
