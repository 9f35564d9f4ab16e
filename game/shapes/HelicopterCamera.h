#pragma once
// The flyer's camera rig: eases after the flyer's position and its flat heading each physics
// step. Its virtual camera's local placement comes from the flyer's CameraConfig.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace sc {

class HelicopterCamera : public Behaviour {
  SC_OBJECT(HelicopterCamera, Behaviour)

  Ref<Transform> target;
  float PositionFolowForce = 5.f;
  float RotationFolowForce = 5.f;
  Ref<VirtualCamera> cam;

  HelicopterCamera() { UseHooks(kFixedUpdate); }

  static void Reflect(Reflector<HelicopterCamera>& r) {
    r.Field("target", &HelicopterCamera::target)
        .Field("PositionFolowForce", &HelicopterCamera::PositionFolowForce)
        .Field("RotationFolowForce", &HelicopterCamera::RotationFolowForce)
        .Field("cam", &HelicopterCamera::cam);
  }

  void FixedUpdate() override;
};

}  // namespace sc
