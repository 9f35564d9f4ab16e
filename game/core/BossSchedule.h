#pragma once
// One boss of the Career's schedule, as the catalogue lists it: who it is, the power it fights
// with (and grants), and the level at whose end it fights. The schedule is followed in list
// order: the first entry whose level is at least the current Career level is the one called in.
#include <cstdint>
#include <string>

#include "engine/core/Reflector.h"
#include "game/combat/Power.h"

namespace sc {

struct BossSchedule {
  // The boss's look and title ("Brute"); the content's boss table knows each name.
  std::string name;
  Power::Type power = Power::Type::Kick;
  int32_t SpawnAfterLevel = 0;

  static void Reflect(Reflector<BossSchedule>& r) {
    r.Field("name", &BossSchedule::name)
        .Required()
        .Field("power", &BossSchedule::power)
        .Field("SpawnAfterLevel", &BossSchedule::SpawnAfterLevel)
        .Min(0);
  }
};

}  // namespace sc
