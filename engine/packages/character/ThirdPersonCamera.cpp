/*
 * Turns mouse input into orbit angles and the angles into a camera pose. LateUpdate and Snap both
 * end in Place, which sweeps a sphere backwards from the pivot to find a clear distance and then
 * writes the transforms. A negative distance_ means that no distance is held yet, so the next
 * Place takes the wanted one without easing.
 */
#include "engine/packages/character/ThirdPersonCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

CameraState* ThirdPersonCamera::currentState() {
  // The pointer refers into `states`, so adding or removing states can invalidate it.
  for (CameraState& s : states)
    if (s.name == currentStateName) return &s;
  return states.empty() ? nullptr : &states.front();
}

void ThirdPersonCamera::ChangeState(const std::string& name) {
  for (const CameraState& s : states)
    if (s.name == name) {
      currentStateName = name;
      return;
    }
  Log::Error("ThirdPersonCamera on '" + this->name() + "': no camera state named '" + name + "'");
}

void ThirdPersonCamera::SetMainTarget(Transform* target) {
  mainTarget = target;
  if (target) yaw_ = target->eulerAngles().y;
  pitch_ = 0.f;
  orbitSet_ = true;
  distance_ = -1.f;
}

void ThirdPersonCamera::SetOrbit(float yaw, float pitch) {
  yaw_ = yaw;
  pitch_ = Mathf::Clamp(pitch, yMinLimit, yMaxLimit);
  orbitSet_ = true;
}

void ThirdPersonCamera::Start() {
  if (mainTarget && !orbitSet_) yaw_ = mainTarget->eulerAngles().y;
  Snap();
}

void ThirdPersonCamera::Snap() { Place(0.f, true); }

void ThirdPersonCamera::LateUpdate() {
  // Repeat wraps the yaw: 359 plus 3 becomes 2.
  yaw_ = Mathf::Repeat(yaw_ + Input::GetAxis("Mouse X") * xMouseSensitivity, 360.f);
  pitch_ =
      Mathf::Clamp(pitch_ - Input::GetAxis("Mouse Y") * yMouseSensitivity, yMinLimit, yMaxLimit);
  Place(Time::deltaTime(), false);
}

void ThirdPersonCamera::Place(float dt, bool snap) {
  Transform* target = mainTarget.get();
  const CameraState* state = currentState();
  if (!target || !state) return;
  const Vector3 pivot = target->position() + Vector3::up() * state->height;
  const Quaternion rot = Quaternion::Euler(pitch_ + state->rotationOffset.x,
                                           yaw_ + state->rotationOffset.y, state->rotationOffset.z);
  const Vector3 back = rot * Vector3::back();

  // The nearest obstacle behind the pivot that is not part of the target.
  float wanted = state->defaultDistance;
  Transform* targetRoot = target->root();
  Vector3 origin = pivot;
  float travelled = 0.f;
  for (int tries = 0; tries < 4 && travelled < wanted; ++tries) {
    RaycastHit hit;
    if (!Physics::SphereCast(origin, clipRadius, back, hit, wanted - travelled, cullingLayer,
                             QueryTriggerInteraction::Ignore))
      break;
    if (hit.collider && hit.collider->transform()->IsChildOf(*targetRoot)) {
      // The target's own collider is stepped over: a hit at 0.2 m with radius 0.25 moves the
      // origin 0.45 m on, leaving 3.05 of 3.5 m to sweep. Four such hits end the search with the
      // full distance kept.
      const float step = hit.distance + clipRadius;
      origin += back * step;
      travelled += step;
      continue;
    }
    // minDistance wins over the obstacle: with the default 0.5, a hit at 0.3 m still gives 0.5 m.
    wanted = Mathf::Max(travelled + hit.distance, state->minDistance);
    break;
  }
  // Easing out runs at distanceRecovery * wanted per second: 5 * 3.5 is 17.5 m/s, so going from
  // zero to full takes 0.2 s at any wanted distance.
  if (snap || distance_ < 0.f || wanted < distance_)
    distance_ = wanted;  // pull in at once: never show the inside of a wall
  else
    distance_ = Mathf::MoveTowards(distance_, wanted, distanceRecovery * dt * wanted);

  const Vector3 position = pivot + back * distance_;
  transform()->SetPositionAndRotation(position, rot);
  if (VirtualCamera* vc = virtualCamera.get())
    if (vc->transform() != transform()) vc->transform()->SetPositionAndRotation(position, rot);
}

}  // namespace sc
