#pragma once
// The race cars of the catalogue's RaceCars: their handling and prices, and the templates
// "RaceCars/<index>" the catalogue names. The game registers plain box-bodied templates so that
// the catalogue always resolves; the content replaces them with the modelled cars.
#include <string>

namespace sc {

class GameObject;
class Transform;
class VehicleController;

struct RaceCarSpec {
  const char* name;
  int price;  // coins; 0 = owned from the start
  float topSpeed;
  float maxEngineTorque;
  float downForce;
  float maxSteerAngle;
  bool allWheelDrive;
};

class RaceCars {
 public:
  static constexpr int kCount = 4;
  // Car `index` (clamped to the range).
  static const RaceCarSpec& Spec(int index);
  static std::string TemplatePath(int index);
  // Gives `car` the handling of car `index`.
  static void Configure(VehicleController& car, int index);
  // An inactive car with the handling and its PlayerRaceCar entry (Index, price).
  static GameObject* Build(int index, Transform* parent = nullptr);
  // Registers Build for every path not registered yet.
  static void RegisterTemplates();
};

}  // namespace sc
