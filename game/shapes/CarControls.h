#pragma once
// The car's pad, and the monster truck's (the same widgets, another shape): the vehicle
// package's pedal buttons sit on the pad's own object, and nitro presses the gas pedal while
// it doubles the car's torques.
#include "engine/packages/vehicles/MobileButtons.h"
#include "game/shapes/Controls.h"

namespace sc {

class CarControls : public Controls {
  SC_OBJECT(CarControls, Controls)

  static void Reflect(Reflector<CarControls>& r) { r.Method("useNitro", &CarControls::useNitro); }

  ShapeID shapeType() const override { return ShapeID::Car; }
  // Holds the gas pedal while `use` and switches the nitro of the car in use (which, the pad
  // being shown, is a car or a truck).
  void useNitro(bool use);

 private:
  Ref<MobileButtons> rcc;  // looked up on first use
};

class TruckControls : public CarControls {
  SC_OBJECT(TruckControls, CarControls)

  ShapeID shapeType() const override { return ShapeID::Truck; }
};

}  // namespace sc
