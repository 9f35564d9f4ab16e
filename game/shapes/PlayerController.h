#pragma once
// The player's character: the one controller the level's mode creates from the current pack's
// template (Core::LoadController). Every other subsystem reaches the player through Inst and
// active.
#include "game/shapes/Player.h"
#include "game/shapes/TransformerController.h"

namespace sc {

class PlayerController : public TransformerController {
  SC_OBJECT(PlayerController, TransformerController)

  // The one player controller, or null when none exists (a destroyed controller reads as none).
  static PlayerController* Inst();
  static void Inst(PlayerController* controller);
  // The body in use of Inst as a Player, or null.
  static Player* active();

  static void Reflect(Reflector<PlayerController>& r);

  // Shows the transformation camera at the leaving body's rig, looking at the body; with no
  // body yet (the level's first), behind and above the spawn point, looking at it.
  void Intermediate() override;
  // Falls back to the robot when the requested shape was not found.
  void NotFound() override;
  // The shared update, the HUD's health bar, and the death at or below 0.
  void UpdateHealth(float h) override;
  // For stamina events wired in the scene: the HUD's stamina bar.
  void UpdateStamina(float s);

  void Awake() override;
  void Start() override;
};

}  // namespace sc
