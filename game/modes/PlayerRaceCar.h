#pragma once
// A car the player can drive in Race mode: a component of a race-car template listed in
// Core::RaceCars, with its price in coins and its Index (the number of the saved ownership key).
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace sc {

class PlayerRaceCar : public Behaviour {
  SC_OBJECT(PlayerRaceCar, Behaviour)

  int32_t price = 0;  // coins
  int32_t Index = 0;

  // The car with Index 0 is owned whatever is stored; any other car when its key holds 1.
  bool Unlocked() const;
  void Unlocked(bool value);

  static void Reflect(Reflector<PlayerRaceCar>& r) {
    r.Field("price", &PlayerRaceCar::price).Field("Index", &PlayerRaceCar::Index);
  }
};

}  // namespace sc
