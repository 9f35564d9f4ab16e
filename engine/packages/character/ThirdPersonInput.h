#pragma once
// Player input for a ThirdPersonController on the same object: the "Horizontal" and
// "Vertical" axes, read relative to the third-person camera it is given (camera right and
// flattened camera forward; the main camera, then world axes, when it has none), and a sprint
// button.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/packages/character/ThirdPersonCamera.h"

namespace sc {

class ThirdPersonController;

class ThirdPersonInput : public Behaviour {
  SC_OBJECT(ThirdPersonInput, Behaviour)

  Ref<ThirdPersonCamera> tpCamera;
  std::string horizontalInput = "Horizontal";
  std::string verticalInput = "Vertical";
  std::string sprintInput = "Sprint";

  ThirdPersonInput() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ThirdPersonInput>& r) {
    r.Field("tpCamera", &ThirdPersonInput::tpCamera)
        .Field("horizontalInput", &ThirdPersonInput::horizontalInput)
        .Field("verticalInput", &ThirdPersonInput::verticalInput)
        .Field("sprintInput", &ThirdPersonInput::sprintInput);
  }

  ThirdPersonController* controller() const { return cc_.get(); }

  void Awake() override;
  void Update() override;
  // The controller stops when the input does.
  void OnDisable() override;

 private:
  Ref<ThirdPersonController> cc_;
};

}  // namespace sc
