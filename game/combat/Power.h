#pragma once
// The super-powers. Power is the reward orb a defeated boss sends to the player; its Type names
// the powers (the names double as animator trigger names and parts of saved keys).
//
// The orb unlocks its power for good the moment it is shown, then flies for about three seconds
// in an arc (`path` lifts the straight line, scaled by half the distance) to one unit above the
// player's body. It follows the body in use each frame, so a player who changes shape (or is
// mid-change, with no body shown) still receives it where the character is. On arrival it
// shows `Effect` there (removed 4 s later) and removes itself 1 s later, with or without an
// effect.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/math/Vector3.h"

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
  // Lift over the straight line to the target, by flight time 0..1, in halves of the distance.
  AnimationCurve path = Arc();
  // Shown where the orb arrives (may be unset).
  Ref<GameObject> Effect;
  // Once, when the orb reaches the player.
  Event<> onCollected;

  Power() { UseHooks(kUpdate); }

  static void Reflect(Reflector<Power>& r) {
    r.Field("type", &Power::powerType)
        .Field("path", &Power::path)
        .Field("Effect", &Power::Effect)
        .Field("onCollected", &Power::onCollected);
  }

  // The value's name ("Kick"), also the animator trigger of the power.
  static std::string Name(Type type);
  // True exactly when "Power_Unlocked_" + the power's name holds 1.
  static bool isUnlocked(Type type);
  static void Unlock(Type type);

  // Flight time (one third per second) and whether the orb has arrived.
  float flightTime() const { return t_; }
  bool collected() const { return collected_; }
  Vector3 destination() const { return dest_; }

  void OnEnable() override;
  void Update() override;

 private:
  static AnimationCurve Arc() {
    AnimationCurve c;
    c.AddKey(0.f, 0.f);
    c.AddKey(0.5f, 0.6f);
    c.AddKey(1.f, 0.f);
    return c;
  }
  // One unit above the body in use, else above the character, else where it was last seen.
  void AimAtPlayer();

  float t_ = 0.f;
  Vector3 init_;
  Vector3 dest_;
  float dist_ = 0.f;
  bool collected_ = false;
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
