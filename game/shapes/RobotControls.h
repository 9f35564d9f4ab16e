#pragma once
// The robot's pad: super-power buttons, laser charge, the interactable button and the hover
// board. Shows the HUD's stamina bar while shown.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shapes/Controls.h"

namespace sc {

class RobotControls : public Controls {
  SC_OBJECT(RobotControls, Controls)

  // The group of super-power buttons, hidden while riding the hover board.
  Ref<GameObject> Powers;
  // Its fill shows the laser's charge.
  Ref<Image> LaserCharge;
  // Uses the nearby interactable.
  Ref<Button> btnUse;

  static void Reflect(Reflector<RobotControls>& r) {
    r.Field("Powers", &RobotControls::Powers)
        .Field("LaserCharge", &RobotControls::LaserCharge)
        .Field("btnUse", &RobotControls::btnUse)
        .Method("Skate", &RobotControls::Skate);
  }

  // The robot pad (set when it is created), or null.
  static RobotControls* Inst();

  ShapeID shapeType() const override { return ShapeID::Robot; }
  // Mounts or leaves the hover board of the robot in use.
  void Skate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sc
