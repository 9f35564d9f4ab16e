#pragma once
// An orbit camera behind a character. The current state (found by name among `states`) says
// how high above the target's feet the camera pivots, how far behind the pivot it sits and by
// how much its rotation is offset; "Mouse X" / "Mouse Y" orbit it around the pivot. A sphere
// cast from the pivot pulls the camera in front of walls between it and the target. Each
// LateUpdate it places its own transform and, when it has one, the virtual camera it drives.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

struct CameraState {
  std::string name = "Default";
  float height = 1.6f;           // pivot above the target's origin, m
  float defaultDistance = 3.5f;  // camera behind the pivot, m
  Vector3 rotationOffset;        // Euler degrees added to the orbit (x: extra pitch)
  float minDistance = 0.5f;      // closest the obstacle check may pull the camera
  static void Reflect(Reflector<CameraState>& r) {
    r.Field("name", &CameraState::name)
        .Field("height", &CameraState::height)
        .Field("defaultDistance", &CameraState::defaultDistance)
        .Field("rotationOffset", &CameraState::rotationOffset)
        .Field("minDistance", &CameraState::minDistance);
  }
};

class ThirdPersonCamera : public Behaviour {
  SC_OBJECT(ThirdPersonCamera, Behaviour)

  Ref<Transform> mainTarget;
  std::vector<CameraState> states{CameraState{}};
  std::string currentStateName = "Default";
  Ref<VirtualCamera> virtualCamera;
  float xMouseSensitivity = 3.f;  // degrees per axis unit
  float yMouseSensitivity = 3.f;
  float yMinLimit = -40.f;
  float yMaxLimit = 80.f;
  uint32_t cullingLayer = Physics::DefaultRaycastLayers;
  float clipRadius = 0.25f;
  // How fast the camera eases back out once an obstacle is gone (1/s).
  float distanceRecovery = 5.f;

  ThirdPersonCamera() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<ThirdPersonCamera>& r) {
    r.Field("mainTarget", &ThirdPersonCamera::mainTarget)
        .Field("states", &ThirdPersonCamera::states)
        .Field("currentStateName", &ThirdPersonCamera::currentStateName)
        .Field("virtualCamera", &ThirdPersonCamera::virtualCamera)
        .Field("xMouseSensitivity", &ThirdPersonCamera::xMouseSensitivity)
        .Field("yMouseSensitivity", &ThirdPersonCamera::yMouseSensitivity)
        .Field("yMinLimit", &ThirdPersonCamera::yMinLimit)
        .Field("yMaxLimit", &ThirdPersonCamera::yMaxLimit)
        .Field("cullingLayer", &ThirdPersonCamera::cullingLayer)
        .Field("clipRadius", &ThirdPersonCamera::clipRadius)
        .Field("distanceRecovery", &ThirdPersonCamera::distanceRecovery)
        .Method("ChangeState", &ThirdPersonCamera::ChangeState);
  }

  // The state named currentStateName, else the first one, else null.
  CameraState* currentState();
  // Switches to a state by name; an unknown name is refused with an error line.
  void ChangeState(const std::string& name);
  // Follows `target` and turns the orbit to look the way it faces.
  void SetMainTarget(Transform* target);

  // Orbit angles (degrees): yaw from "Mouse X", pitch from "Mouse Y".
  float mouseX() const { return yaw_; }
  float mouseY() const { return pitch_; }
  void SetOrbit(float yaw, float pitch);
  // Distance from the pivot after the obstacle check.
  float distance() const { return distance_; }

  void Start() override;
  void LateUpdate() override;
  // Places the camera now (no easing), e.g. after a teleport.
  void Snap();

 private:
  void Place(float dt, bool snap);

  float yaw_ = 0.f;
  float pitch_ = 0.f;
  float distance_ = -1.f;
  bool orbitSet_ = false;  // the orbit was chosen before Start, which then keeps it
};

}  // namespace sc
