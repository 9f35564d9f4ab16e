#pragma once
// The gameplay screen: the panel whose children are the shapes' control pads.
#include <vector>

#include "game/shapes/Controls.h"
#include "game/ui/Panel.h"

namespace sc {

class Gameplay : public Panel {
  SC_OBJECT(Gameplay, Panel)

  // The registry of pads, filled on first use by Controls::Get.
  std::vector<Ref<Controls>> controls;

  static void Reflect(Reflector<Gameplay>& r) { r.Field("controls", &Gameplay::controls); }

  // The gameplay screen of the current scene, or null. Remembered once found; looked up again
  // (through Panel::Get) whenever the remembered one is gone with its scene.
  static Gameplay* Inst();

  ID id() const override { return ID::Gameplay; }
};

}  // namespace sc
