#pragma once
// The chase camera of the player's car: `distance` behind and `height` above the car, pitched
// down by pitchAngle, swinging round after the car's heading, with a field of view that widens
// from minimumFOV at a standstill to maximumFOV at speed. It drives its virtual camera (and its
// own transform) each LateUpdate. While enabled it is the vehicle system's player camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

class RaceCamera : public Behaviour {
  SC_OBJECT(RaceCamera, Behaviour)

  Ref<VehicleController> playerCar;
  Ref<VirtualCamera> virtualCamera;
  float distance = 6.f;    // m behind the car
  float height = 2.f;      // m above the car
  float pitchAngle = 7.f;  // degrees down
  float minimumFOV = 50.f;
  float maximumFOV = 70.f;
  float fovSpeed = 150.f;       // km/h at which the field of view reaches maximumFOV
  float rotationDamping = 3.f;  // 1/s: how fast the camera swings round behind the car

  RaceCamera() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<RaceCamera>& r) {
    r.Field("playerCar", &RaceCamera::playerCar)
        .Field("virtualCamera", &RaceCamera::virtualCamera)
        .Field("distance", &RaceCamera::distance)
        .Field("height", &RaceCamera::height)
        .Field("pitchAngle", &RaceCamera::pitchAngle)
        .Field("minimumFOV", &RaceCamera::minimumFOV)
        .Field("maximumFOV", &RaceCamera::maximumFOV)
        .Field("fovSpeed", &RaceCamera::fovSpeed)
        .Field("rotationDamping", &RaceCamera::rotationDamping)
        .Method("ResetTarget", &RaceCamera::ResetTarget);
  }

  // The car followed: playerCar, or the vehicle system's active player vehicle when that is
  // not set (which then becomes playerCar).
  VehicleController* GetTarget();
  // Picks the target up again: the camera jumps straight behind it, without easing. The player
  // camera's car is the player's car: when this is the vehicle system's player camera and
  // playerCar is set, playerCar becomes the active player vehicle (what a race car's camera
  // settings rely on).
  void ResetTarget();
  float fieldOfView() const { return fov_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Place(float dt, bool snap);

  float yaw_ = 0.f;
  float fov_ = 60.f;
  bool placed_ = false;
};

}  // namespace sc
