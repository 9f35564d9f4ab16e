/*
 * Keeps a camera behind the player's car and registers it with the vehicle system while enabled.
 * LateUpdate and ResetTarget both go through Place, which eases yaw and field of view or, on a
 * snap, sets them outright.
 */
#include "engine/packages/vehicles/RaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

void RaceCamera::OnEnable() { VehicleSystem::Inst().activePlayerCamera = this; }

void RaceCamera::OnDisable() {
  auto& system = VehicleSystem::Inst();
  if (system.activePlayerCamera.get() == this) system.activePlayerCamera.reset();
}

VehicleController* RaceCamera::GetTarget() {
  if (!playerCar) playerCar = VehicleSystem::Inst().activePlayerVehicle;
  return playerCar.get();
}

void RaceCamera::ResetTarget() {
  auto& system = VehicleSystem::Inst();
  if (playerCar && system.activePlayerCamera.get() == this &&
      system.activePlayerVehicle.get() != playerCar.get())
    system.RegisterPlayerVehicle(playerCar.get());
  // Place returns early without a car; the flag then stays false and the first LateUpdate that
  // finds one snaps.
  placed_ = false;
  Place(0.f, true);
}

void RaceCamera::LateUpdate() { Place(Time::deltaTime(), !placed_); }

void RaceCamera::Place(float dt, bool snap) {
  VehicleController* car = GetTarget();
  if (!car) return;
  Transform* t = car->transform();
  const float carYaw = t->eulerAngles().y;
  // With the defaults, 75 km/h is half of fovSpeed and gives 60 degrees.
  const float fovTarget =
      Mathf::Lerp(minimumFOV, maximumFOV, car->speed() / Mathf::Max(fovSpeed, 1.f));
  if (snap) {
    yaw_ = carYaw;
    fov_ = fovTarget;
    placed_ = true;
  } else {
    // At damping 3 and a dt of 0.02 s, 6 % of the remaining angle closes.
    yaw_ = Mathf::LerpAngle(yaw_, carYaw, rotationDamping * dt);
    fov_ = Mathf::Lerp(fov_, fovTarget, 3.f * dt);
  }
  const Quaternion heading = Quaternion::Euler(0.f, yaw_, 0.f);
  // Only yaw turns the offset, so the car's pitch and roll do not swing the camera.
  const Vector3 position = t->position() + heading * Vector3{0.f, height, -distance};
  const Quaternion rotation = Quaternion::Euler(pitchAngle, yaw_, 0.f);
  transform()->SetPositionAndRotation(position, rotation);
  if (VirtualCamera* vc = virtualCamera.get()) {
    if (vc->transform() != transform()) vc->transform()->SetPositionAndRotation(position, rotation);
    vc->fieldOfView = fov_;
  }
}

}  // namespace sc
