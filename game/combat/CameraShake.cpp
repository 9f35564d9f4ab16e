#include "game/combat/CameraShake.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Settings.h"

namespace sc {
namespace {

Ref<CameraShake>& InstRef() {
  static Ref<CameraShake> inst;
  return inst;
}

// What float steps leave of a whole number of offsets (0.2 - 10 x 0.02) is no time at all.
constexpr float kNoTime = 1e-5f;

// Shakes this long or longer are hits and explosions, felt in the hand as well; shorter ones
// (a dinosaur's footstep) only move the camera.
constexpr float kBuzzFrom = 0.1f;
constexpr float kLongestBuzz = 0.4f;

}  // namespace

CameraShake* CameraShake::Inst() { return InstRef().get(); }

void CameraShake::Awake() { InstRef() = this; }

void CameraShake::OnDisable() { Rest(); }

void CameraShake::Shake(float duration) {
  if (duration >= kBuzzFrom) Settings::Buzz(std::min(duration, kLongestBuzz), 0.8f);
  // The player's shake strength: 0 leaves the camera still.
  const float strength = Settings::CameraShake();
  CameraShake* inst = Inst();
  if (!inst || strength <= 0.f) return;
  inst->strength_ = strength;
  inst->enabled(true);
  Camera* main = Camera::main();
  CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
  VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!live || !inst->isActiveAndEnabled()) {
    if (!inst->shaking()) inst->enabled(false);
    return;
  }
  Transform* cam = live->transform();
  if (inst->cam_.get() == cam) {
    inst->remaining_ = std::max(inst->remaining_, duration);
    return;
  }
  inst->Rest();  // the live camera changed: the old one goes back to rest first
  inst->Begin(duration, *cam);
}

void CameraShake::Begin(float duration, Transform& cam) {
  cam_ = &cam;
  rest_ = cam.localPosition();
  remaining_ = duration;
  wait_ = 0.f;
  Offset();
}

// One step of the shake: the next offset, or the end.
void CameraShake::Offset() {
  if (remaining_ > kNoTime && cam_) {
    cam_->localPosition(rest_ + Random::insideUnitSphere() * (shakeAmount * strength_));
    remaining_ -= (1.f / frequency) * decreaseFactor;
    wait_ += 1.f / frequency;
    return;
  }
  Rest();
  enabled(false);
}

void CameraShake::Update() {
  if (!cam_) {
    enabled(false);
    return;
  }
  wait_ -= Time::deltaTime();
  if (wait_ <= kNoTime) Offset();
}

void CameraShake::Rest() {
  if (Transform* cam = cam_.get()) cam->localPosition(rest_);
  cam_.reset();
  remaining_ = 0.f;
  wait_ = 0.f;
}

}  // namespace sc
