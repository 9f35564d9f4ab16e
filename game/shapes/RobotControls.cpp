/*
 * Keeps the pad reachable through a single shared reference, set on waking, and ties the HUD's
 * stamina bar to the pad being enabled.
 */
#include "game/shapes/RobotControls.h"

#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

Ref<RobotControls>& InstRef() {
  static Ref<RobotControls> inst;
  return inst;
}

void ShowStaminaBar(bool shown) {
  HUD* hud = HUD::Inst();
  if (hud && hud->StaminaBar) hud->StaminaBar->gameObject()->SetActive(shown);
}

}  // namespace

RobotControls* RobotControls::Inst() { return InstRef().get(); }

void RobotControls::Awake() {
  Controls::Awake();
  InstRef() = this;
}

void RobotControls::OnEnable() {
  Controls::OnEnable();
  ShowStaminaBar(true);
}

void RobotControls::OnDisable() {
  Controls::OnDisable();
  ShowStaminaBar(false);
}

void RobotControls::Skate() {
  // The cast gives null when there is no active body or it has another shape, and the press then
  // does nothing.
  if (auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active())) robot->Toggle_Skate();
}

}  // namespace sc
