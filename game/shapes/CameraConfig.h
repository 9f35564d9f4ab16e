#pragma once
// Where the camera rig of a body sits: distance behind, height above and pitch angle.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class CameraConfig : public Behaviour {
  SC_OBJECT(CameraConfig, Behaviour)

  float distance = 10.f;
  float height = 5.f;
  float angle = 5.f;  // degrees

  static void Reflect(Reflector<CameraConfig>& r) {
    r.Field("distance", &CameraConfig::distance)
        .Field("height", &CameraConfig::height)
        .Field("angle", &CameraConfig::angle);
  }

  // Applies these values to the rig that follows this object: the rig of the player's body in
  // use (third-person camera, race camera or helicopter camera by shape), or, on a race car,
  // the vehicle system's player camera.
  void SetCameraSettings();
};

}  // namespace sc
