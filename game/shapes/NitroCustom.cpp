/*
 * Passes one held state to the shared flag, the gas pedal and the player's active body; a missing
 * pedal or body is skipped.
 */
#include "game/shapes/NitroCustom.h"

#include "engine/packages/vehicles/PedalButton.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void NitroCustom::OnEnable() {
  Behaviour::OnEnable();
  // The flag is static, so it would otherwise carry over from an earlier hold.
  isNitro = false;
}

void NitroCustom::onButtonDown() { Use(true); }
void NitroCustom::onButtonUp() { Use(false); }

void NitroCustom::Use(bool use) {
  isNitro = use;
  if (auto* pedal = gas ? gas->GetComponent<PedalButton>() : nullptr) pedal->pressed(use);
  if (Player* body = PlayerController::active())
    body->gameObject()->SendMessage("UseNitro", use, /*requireReceiver=*/false);
}

}  // namespace sc
