/*
 * Registers the enabled pedal set with the vehicle system.
 */
#include "engine/packages/vehicles/MobileButtons.h"

#include "engine/packages/vehicles/VehicleSystem.h"

namespace sc {

void MobileButtons::OnEnable() { VehicleSystem::Inst().mobileButtons = this; }

void MobileButtons::OnDisable() {
  auto& system = VehicleSystem::Inst();
  // A set enabled later keeps its place.
  if (system.mobileButtons.get() == this) system.mobileButtons.reset();
}

}  // namespace sc
