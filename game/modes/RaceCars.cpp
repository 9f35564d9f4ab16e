#include "game/modes/RaceCars.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Math.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "game/modes/PlayerRaceCar.h"

namespace sc {
namespace {
// The GT is balanced; the Formula is fast with the most grip but light on torque; the Rally
// pulls hard through all four wheels and turns sharpest; the Muscle car has the most torque
// and the least grip.
constexpr RaceCarSpec kSpecs[RaceCars::kCount] = {
    {"GT", 0, 175.f, 1500.f, 30.f, 34.f, false},
    {"Formula", 12000, 220.f, 1700.f, 70.f, 30.f, false},
    {"Rally", 8000, 170.f, 1900.f, 35.f, 40.f, true},
    {"Muscle", 15000, 205.f, 2400.f, 18.f, 30.f, false},
};
}  // namespace

const RaceCarSpec& RaceCars::Spec(int index) { return kSpecs[std::clamp(index, 0, kCount - 1)]; }

std::string RaceCars::TemplatePath(int index) { return "RaceCars/" + std::to_string(index); }

void RaceCars::Configure(VehicleController& car, int index) {
  const RaceCarSpec& s = Spec(index);
  car.topSpeed = s.topSpeed;
  car.maxEngineTorque = s.maxEngineTorque;
  car.downForce = s.downForce;
  car.maxSteerAngle = s.maxSteerAngle;
  car.driveType =
      s.allWheelDrive ? VehicleController::DriveType::AWD : VehicleController::DriveType::RWD;
  car.gears.clear();  // five gears up to the top speed
}

GameObject* RaceCars::Build(int index, Transform* parent) {
  VehicleController* car = PackagePrefabs::CreateCar(
      std::string("Race") + Spec(index).name, Vector3::zero(), Quaternion::identity(), parent);
  Configure(*car, index);
  auto* entry = car->gameObject()->AddComponent<PlayerRaceCar>();
  entry->Index = std::clamp(index, 0, kCount - 1);
  entry->price = Spec(index).price;
  car->gameObject()->SetActive(false);
  return car->gameObject();
}

void RaceCars::RegisterTemplates() {
  for (int i = 0; i < kCount; ++i)
    if (!Resources::HasTemplate(TemplatePath(i)))
      Resources::RegisterTemplate(TemplatePath(i), [i] { return Build(i); });
}

}  // namespace sc
