#pragma once
// The player's character: the one controller the level's mode creates from the current pack's
// template (Core::LoadController). Every other subsystem reaches the player through Inst.
#include "engine/core/Behaviour.h"

namespace sc {

class PlayerController : public Behaviour {
  SC_OBJECT(PlayerController, Behaviour)

  // The one player controller, or null when none exists (Ref semantics: a destroyed
  // controller reads as none).
  static PlayerController* Inst();
  static void Inst(PlayerController* controller);

  void Awake() override;
};

}  // namespace sc
