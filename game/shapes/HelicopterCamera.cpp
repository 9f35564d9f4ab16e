/*
 * Each step closes a fraction of the gap to the target, force times step time, capped at 1 so it
 * cannot overshoot.
 */
#include "game/shapes/HelicopterCamera.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace sc {

void HelicopterCamera::FixedUpdate() {
  if (!target) return;
  Vector3 h = target->forward();
  h.y = 0.f;
  // A target pointing straight up or down leaves no flat heading, so world forward stands in.
  h = h.sqrMagnitude() > 0.f ? h.normalized() : Vector3::forward();
  const float dt = Time::deltaTime();
  Transform* t = transform();
  t->position(
      Vector3::Lerp(t->position(), target->position(), Mathf::Clamp01(PositionFolowForce * dt)));
  t->rotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(h),
                                Mathf::Clamp01(RotationFolowForce * dt)));
}

}  // namespace sc
