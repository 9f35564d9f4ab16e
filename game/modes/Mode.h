#pragma once
// The base of the game modes: the running level's score, its target and its end. One mode
// object per mode sits inactive in the gameplay scene; the scene manager activates the chosen
// one, which becomes Inst.
//
// A level: started (score 0, target = current level x 500 + 1000, "Level_Started") ->
// playing (the destruction reports add their catalogue values) -> target reached
// (ScoreComplete, once; the mode's own reaction) -> won (Complete: "Level_Completed" and the
// unlocked-level counter; then the success screen) or lost (the player's death: "Level_Failed"
// and the failure screen 4 s of real time later). A level ends once: a win after the death
// (reports still arriving while the failure screen is on its way) or a death after the win
// changes nothing, and two reports crossing the target in the same frame complete it once.
#include <cstdint>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class Mode : public Behaviour {
  SC_OBJECT(Mode, Behaviour)

  enum class ID : int32_t { None = 0, Career = 1, Race = 2, Freeplay = 3 };

  // The shape the player's character takes when the level starts.
  ShapeID defaultPlayerState = ShapeID::Robot;
  int32_t TargetScore = 0;
  bool scoreCompleted = false;
  // Scene data: reaching the target wins the level at once (Complete, then the success screen
  // paying the score in coins and 0 to 4 diamonds). Off for a mode that reacts to its target
  // itself (a boss call, endless play).
  bool completeAtTarget = false;

  // The mode the player chose; Career when the program starts; not saved.
  static ID current;

  static void Reflect(Reflector<Mode>& r) {
    r.Field("defaultPlayerState", &Mode::defaultPlayerState)
        .Field("TargetScore", &Mode::TargetScore)
        .Field("scoreCompleted", &Mode::scoreCompleted)
        .Field("completeAtTarget", &Mode::completeAtTarget)
        .Method("Failed", &Mode::Failed);
  }

  // The running mode (set when its object is created), or null.
  static Mode* Inst();

  // Career and Race are always open; any other mode only once bought (its key holds 1).
  static bool isUnlocked(ID id);
  static void Unlocked(ID id);

  virtual ID id() const { return ID::None; }
  // The saved level counters of the mode, under "Unlocked_Levels_" / "Current_Level_" + the
  // name of Mode::current; concrete modes use keys of their own name.
  virtual int32_t _UnlockedLevels() const;
  virtual void _UnlockedLevels(int32_t value);
  virtual int32_t _CurrentLevel() const;
  virtual void _CurrentLevel(int32_t value);
  // Puts the player's character into the level; the base does nothing.
  virtual void SpawnPlayer() {}
  void Awake() override;
  // The level start: the game runs at normal speed, the target is set and shown, the player is
  // spawned and "Level_Started" logged.
  void Start() override;
  // The level's completion, a routine to start on this mode: a frame later "Level_Completed"
  // is logged and, when the current level is the last one unlocked, one more is unlocked. Runs
  // once per level and makes it won; a second start, or one after the death, ends at once.
  virtual Routine Complete();
  // The player's character died: closes the active panel now and, 4 s of real time later
  // (paused or not), logs "Level_Failed" and opens the Fail panel.
  virtual void Failed();
  // Called once, when the score first reaches the target.
  virtual void ScoreComplete() { scoreCompleted = true; }

  int32_t Score() const { return _score; }
  // Stores the score, shows it on the HUD and calls ScoreComplete the first time it reaches
  // the target.
  void Score(int32_t value);

  // Score events of the city's destruction, reported by the damage managers of struck objects
  // when they die: each adds the catalogue's score value for its kind through Score.
  virtual void EnemyKilled();
  virtual void TrafficItemDestroyed();
  virtual void BuildingDestroyed();

  // The win of a level whose target ends it: Complete to its end, then the success screen with
  // coins = the score and 0 to 4 diamonds. Once per level, and never after the death.
  Routine Win();

  // The level has been won or lost; what comes after changes nothing.
  bool ended() const { return won_ || failed_; }
  bool won() const { return won_; }
  bool failed() const { return failed_; }

 protected:
  int32_t _score = 0;

 private:
  void ShowScore() const;

  bool won_ = false;
  bool failed_ = false;
  bool completed_ = false;
};

template <>
struct EnumNames<Mode::ID> {
  static constexpr std::pair<Mode::ID, const char*> values[] = {{Mode::ID::None, "None"},
                                                                {Mode::ID::Career, "Career"},
                                                                {Mode::ID::Race, "Race"},
                                                                {Mode::ID::Freeplay, "Freeplay"}};
};

}  // namespace sc
