/*
 * Sends the nitro button to the gas pedal, if there is one, and to the active body, if it is a
 * PlayerCar.
 */
#include "game/shapes/CarControls.h"

#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void CarControls::useNitro(bool use) {
  if (!rcc) rcc = GetComponent<MobileButtons>();
  if (rcc && rcc->gas) rcc->gas->pressed(use);
  if (auto* car = dynamic_cast<PlayerCar*>(PlayerController::active())) car->UseNitro(use);
}

}  // namespace sc
