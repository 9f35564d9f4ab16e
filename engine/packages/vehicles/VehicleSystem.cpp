/*
 * Keeps the running game's vehicle list free of duplicates and dead references. Add and Remove
 * both sweep out destroyed entries on each call, and Add asks Contains before it appends, so
 * adding a vehicle twice is harmless.
 */
#include "engine/packages/vehicles/VehicleSystem.h"

#include <algorithm>

#include "engine/packages/vehicles/VehicleController.h"

namespace sc {

VehicleSystem& VehicleSystem::Inst() {
  static VehicleSystem* system = new VehicleSystem();
  // Allocated once and never deleted, so it can still be used while other statics are torn down at
  // exit.
  return *system;
}

void VehicleSystem::RegisterPlayerVehicle(VehicleController* vehicle, bool onlyVehicle) {
  activePlayerVehicle = vehicle;
  // Cleared before Add, so the vehicle ends up alone in the list; a null vehicle leaves it empty.
  if (onlyVehicle) allVehicles.clear();
  if (vehicle) Add(vehicle);
}

void VehicleSystem::Add(VehicleController* vehicle) {
  std::erase_if(allVehicles, [](const Ref<VehicleController>& v) { return !v; });
  if (vehicle && !Contains(vehicle)) allVehicles.emplace_back(vehicle);
}

void VehicleSystem::Remove(VehicleController* vehicle) {
  std::erase_if(allVehicles,
                [vehicle](const Ref<VehicleController>& v) { return !v || v.get() == vehicle; });
}

bool VehicleSystem::Contains(const VehicleController* vehicle) const {
  return std::any_of(allVehicles.begin(), allVehicles.end(),
                     [vehicle](const Ref<VehicleController>& v) { return v.get() == vehicle; });
}

}  // namespace sc
