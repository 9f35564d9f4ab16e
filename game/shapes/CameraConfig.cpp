/*
 * Copies one object's distance, height and angle into whichever camera rig applies. On an object
 * with a Player component, the shape of the active body selects the rig and its camera type, while
 * the values and the follow target come from this object. Other objects need a VehicleController
 * and use the vehicle system's camera. A missing rig or camera component leaves everything
 * unchanged.
 */
#include "game/shapes/CameraConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "game/shapes/HelicopterCamera.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

void ApplyRaceCamera(const CameraConfig& conf, RaceCamera* cam) {
  if (!cam) return;
  cam->distance = conf.distance;
  cam->height = conf.height;
  cam->pitchAngle = conf.angle;
  cam->playerCar = conf.GetComponent<VehicleController>();
  // Comes after playerCar is set, so that the reset works with the new car.
  cam->ResetTarget();
}

}  // namespace

void CameraConfig::SetCameraSettings() {
  if (GetComponent<Player>()) {
    Player* body = PlayerController::active();
    Player::Associations* a = body ? body->associations() : nullptr;
    GameObject* rig = a ? a->Cam.get() : nullptr;
    if (!rig) return;
    switch (body->shape()) {
      case ShapeID::Robot:
      case ShapeID::Dino: {
        auto* tpc = rig->GetComponent<ThirdPersonCamera>();
        if (!tpc) return;
        tpc->SetMainTarget(transform());
        for (CameraState& state : tpc->states) {
          // Only the state in use now is changed; the camera's other states keep their own values.
          if (state.name != tpc->currentStateName) continue;
          state.height = height;
          state.defaultDistance = distance;
          state.rotationOffset = Vector3(angle, 0.f, 0.f);
          break;
        }
        return;
      }
      case ShapeID::Car:
      case ShapeID::Truck:
        ApplyRaceCamera(*this, rig->GetComponent<RaceCamera>());
        return;
      case ShapeID::Fly: {
        auto* heli = rig->GetComponent<HelicopterCamera>();
        if (!heli) return;
        heli->target = transform();
        if (heli->cam) {
          // Distance goes in as the local z with its sign unchanged, so the sign decides which
          // side of the rig the camera sits on.
          heli->cam->transform()->localPosition(Vector3(0.f, height, distance));
          heli->cam->transform()->localEulerAngles(Vector3(angle, 0.f, 0.f));
        }
        return;
      }
      default:
        return;
    }
  }
  if (GetComponent<VehicleController>())
    ApplyRaceCamera(*this, VehicleSystem::Inst().activePlayerCamera.get());
}

}  // namespace sc
