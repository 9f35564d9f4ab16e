#pragma once
// The robot upgrade screen, one button away from the assembly screen. Its upgrade button is
// the panel's btn_Next; raising the parts' levels arrives with the robot parts.
#include "game/ui/Panel.h"

namespace sc {

class PlayerUpgrade : public Panel {
  SC_OBJECT(PlayerUpgrade, Panel)

  ID id() const override { return ID::PlayerUpgrade; }
};

}  // namespace sc
