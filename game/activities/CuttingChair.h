#pragma once
// The blade chair: a car-like player body (driven with the car's pad) whose spinning blades
// (ChairBlade, on a child) cut what they touch. An interactable spot spawns a copy of its
// template and hands it to the player with TransformTo(transformer); it is not one of the
// controller's shapes, so leaving it (any transformation) removes it, 1 s later.
#include "engine/core/Reflector.h"
#include "game/shapes/PlayerCar.h"

namespace sc {

class CuttingChair : public PlayerCar {
  SC_OBJECT(CuttingChair, PlayerCar)

  static void Reflect(Reflector<CuttingChair>&) {}

  // The car's deactivation, then the chair's object goes 1 s later.
  void Deactivate(Action callback) override;
};

}  // namespace sc
