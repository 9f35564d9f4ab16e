#pragma once
// The vehicles of the running game: every enabled VehicleController, the one the player drives,
// the player's race camera and the on-screen pedal set. Vehicles add themselves when enabled and
// leave when disabled; the game picks the player vehicle.
#include <vector>

#include "engine/core/Object.h"

namespace sc {

class MobileButtons;
class RaceCamera;
class VehicleController;

class VehicleSystem {
 public:
  static VehicleSystem& Inst();

  std::vector<Ref<VehicleController>> allVehicles;
  Ref<VehicleController> activePlayerVehicle;
  Ref<RaceCamera> activePlayerCamera;
  Ref<MobileButtons> mobileButtons;

  // Makes `vehicle` the player's (adding it to allVehicles if needed); with onlyVehicle the list
  // then holds it alone.
  void RegisterPlayerVehicle(VehicleController* vehicle, bool onlyVehicle = false);

  void Add(VehicleController* vehicle);
  void Remove(VehicleController* vehicle);
  bool Contains(const VehicleController* vehicle) const;

 private:
  VehicleSystem() = default;
};

}  // namespace sc
