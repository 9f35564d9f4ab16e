#pragma once
// The dinosaur's pad.
#include "game/shapes/Controls.h"

namespace sc {

class DinoControls : public Controls {
  SC_OBJECT(DinoControls, Controls)

  // The dinosaur pad (set when it is created), or null.
  static DinoControls* Inst();

  ShapeID shapeType() const override { return ShapeID::Dino; }
  void Awake() override;
};

}  // namespace sc
