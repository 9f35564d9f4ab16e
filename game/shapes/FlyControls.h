#pragma once
// The flyer's pad: the climb and descend buttons hold the flight controller's Up and Down
// inputs; closing the pad lets go of both, so a finger still on a button does not keep the
// flyer climbing.
#include "game/shapes/Controls.h"
#include "game/shapes/HelicopterController.h"

namespace sc {

class FlyControls : public Controls {
  SC_OBJECT(FlyControls, Controls)

  static void Reflect(Reflector<FlyControls>& r) {
    r.Method("Up", &FlyControls::Up).Method("Down", &FlyControls::Down);
  }

  ShapeID shapeType() const override { return ShapeID::Fly; }
  // Ignored unless the body in use is the flyer.
  void Up(bool on);
  void Down(bool on);

  void OnDisable() override;

 private:
  // Looks up heli from the body in use when it is not set yet; null when there is none.
  HelicopterController* Heli();

  Ref<HelicopterController> heli;
};

}  // namespace sc
