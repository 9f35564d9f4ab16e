/*
 * Turns the body's horizontal travel into footsteps and its parent's rising launcher shot counts
 * into shot sounds, all on one source. LateUpdate compares position and counts with those of its
 * previous pass, and OnEnable resets that baseline.
 */
#include "game/core/BodySound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"

namespace sc {

void BodySound::Awake() {
  if (!source) source = GetComponent<AudioSource>();
}

void BodySound::OnEnable() {
  Behaviour::OnEnable();
  last_ = transform()->position();
  // Starting at half a stride brings the first step early.
  walked_ = 0.5f * stride;
  shots_.clear();  // a pooled body coming back starts counting afresh
}

void BodySound::LateUpdate() {
  AudioSource* s = source.get();
  const float dt = Time::deltaTime();
  if (!s || !s->isActiveAndEnabled() || dt <= 0.0f) return;
  const Vector3 here = transform()->position();
  Vector3 moved = here - last_;
  // Updated before the distance test, so a rejected jump is not counted next frame.
  last_ = here;
  moved.y = 0.0f;
  const float distance = moved.magnitude();
  // A body standing still, or one put somewhere new (a pool handing it out), takes no step.
  if (stride > 0.0f && step && distance > 0.004f && distance < 20.0f * dt) {
    walked_ += distance;
    if (walked_ >= stride) {
      // Keeps the overshoot: with stride 2, 2.3 walked leaves 0.3.
      walked_ = std::fmod(walked_, stride);
      s->pitch = 0.95f + 0.04f * static_cast<float>(steps_++ % 3);
      s->PlayOneShot(step, stepVolume);
    }
  }
  const GameObject* body = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  const auto* wc = body ? body->GetComponent<WeaponController>() : nullptr;
  if (!wc || !shot) return;
  if (shots_.size() != wc->launchers.size()) shots_.assign(wc->launchers.size(), -1);
  for (size_t i = 0; i < wc->launchers.size(); ++i) {
    const WeaponLauncher* l = wc->launchers[i].get();
    const int n = l ? l->shotCount() : -1;
    // A count of -1 means no baseline yet, so the first reading is silent; several shots in one
    // frame sound once.
    if (shots_[i] >= 0 && n > shots_[i]) {
      s->pitch = shotPitch;
      s->PlayOneShot(shot, shotVolume);
    }
    shots_[i] = n;
  }
}

}  // namespace sc
