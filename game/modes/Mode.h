#pragma once
// The base of the game modes: the running level's score, its target and its end. One mode
// object per mode sits inactive in the gameplay scene; the scene manager activates the chosen
// one, which becomes Inst.
#include <cstdint>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class Mode : public Behaviour {
  SC_OBJECT(Mode, Behaviour)

  enum class ID : int32_t { None = 0, Career = 1, Race = 2, Freeplay = 3 };

  // The shape the player's character takes when the level starts.
  ShapeID defaultPlayerState = ShapeID::Robot;
  int32_t TargetScore = 0;
  bool scoreCompleted = false;

  // The mode the player chose; Career when the program starts; not saved.
  static ID current;

  static void Reflect(Reflector<Mode>& r) {
    r.Field("defaultPlayerState", &Mode::defaultPlayerState)
        .Field("TargetScore", &Mode::TargetScore)
        .Field("scoreCompleted", &Mode::scoreCompleted)
        .Method("Failed", &Mode::Failed);
  }

  // The running mode (set when its object is created), or null.
  static Mode* Inst();

  virtual ID id() const { return ID::None; }
  // Puts the player's character into the level; the base does nothing.
  virtual void SpawnPlayer() {}
  void Awake() override;
  // The level start: the game runs at normal speed and the player is spawned.
  void Start() override;
  // The player's character died: closes the active panel now and opens the Fail panel 4 s of
  // real time later.
  virtual void Failed();
  int32_t Score() const { return _score; }
  void Score(int32_t value) { _score = value; }

  // Score events of the city's destruction, reported by the damage managers of struck objects
  // when they die: each adds the catalogue's score value for its kind through Score.
  virtual void EnemyKilled();
  virtual void TrafficItemDestroyed();
  virtual void BuildingDestroyed();

 protected:
  int32_t _score = 0;
};

template <>
struct EnumNames<Mode::ID> {
  static constexpr std::pair<Mode::ID, const char*> values[] = {{Mode::ID::None, "None"},
                                                                {Mode::ID::Career, "Career"},
                                                                {Mode::ID::Race, "Race"},
                                                                {Mode::ID::Freeplay, "Freeplay"}};
};

}  // namespace sc
