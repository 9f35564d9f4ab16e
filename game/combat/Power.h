#pragma once
// The super-powers. Power is the reward orb a defeated boss sends to the player; its Type names
// the powers (the names double as animator trigger names and parts of saved keys).
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"

namespace sc {

class Power : public Behaviour {
  SC_OBJECT(Power, Behaviour)

  enum class Type : int32_t {
    Kick = 0,
    Throw = 1,
    Tornado = 2,
    MultiTornado = 3,
    Poison = 10,
    Swirl = 11,
    Fire = 20,
    Bite = 21,
  };

  // The power this orb grants (reflected as "type"; the engine's type() is the class record).
  Type powerType = Type::Kick;

  static void Reflect(Reflector<Power>& r) { r.Field("type", &Power::powerType); }

  // The value's name ("Kick"), also the animator trigger of the power.
  static std::string Name(Type type);
};

template <>
struct EnumNames<Power::Type> {
  static constexpr std::pair<Power::Type, const char*> values[] = {
      {Power::Type::Kick, "Kick"},       {Power::Type::Throw, "Throw"},
      {Power::Type::Tornado, "Tornado"}, {Power::Type::MultiTornado, "MultiTornado"},
      {Power::Type::Poison, "Poison"},   {Power::Type::Swirl, "Swirl"},
      {Power::Type::Fire, "Fire"},       {Power::Type::Bite, "Bite"}};
};

}  // namespace sc
