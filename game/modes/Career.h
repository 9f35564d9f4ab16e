#pragma once
// The Career mode: numbered city levels whose target is level x 500 + 1000. Its start creates
// the player's character from the current pack and puts it, in the mode's default shape, at
// one of the scene's spawn points (or where the character stands).
//
// Reaching the target (noticed once, the frame it happens) stops the shape-shifting ambient
// characters and calls in the boss of the schedule: the first of `bosses` whose SpawnAfterLevel
// is at least the current level. That boss either fights (its own level) or only plays the
// victory sequence and announces itself; both end in Finish. With no boss left in the
// schedule the level ends two seconds after its target, so that the Career does not stall
// after its last boss. Finish runs once per level, however many reports arrive.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/bosses/Boss.h"
#include "game/modes/Mode.h"

namespace sc {

class Career : public Mode {
  SC_OBJECT(Career, Mode)

  // The scene's bosses in scheduling order.
  std::vector<Ref<Boss>> bosses;
  // Start at a random spawn point instead of where the character stands.
  bool RandomSpawn = false;
  // Its direct children are the spawn points (position and facing).
  Ref<Transform> playerSpawnPositions;

  Career() { UseHooks(kUpdate); }

  static void Reflect(Reflector<Career>& r) {
    r.Field("bosses", &Career::bosses)
        .Field("RandomSpawn", &Career::RandomSpawn)
        .Field("playerSpawnPositions", &Career::playerSpawnPositions);
  }

  // "Current_Level_Career" and "Unlocked_Levels_Career", both 0 on a fresh installation.
  static int CurrentLevel();
  static void CurrentLevel(int level);
  static int UnlockedLevels();
  static void UnlockedLevels(int levels);
  // The level's target score.
  static int Target(int level) { return level * 500 + 1000; }

  // The boss the schedule calls in at `level`: the first whose SpawnAfterLevel >= level.
  static Boss* Scheduled(const std::vector<Ref<Boss>>& bosses, int level);

  ID id() const override { return ID::Career; }
  // A uniformly chosen spawn point with RandomSpawn (and at least one point), else in place.
  void SpawnPlayer() override;
  // Creates the player's controller from the current pack, then the level start.
  void Start() override;
  void Update() override;

  // The target is reached: ambient shape-shifters stop and the boss is called in.
  void ScoreComplete() override;
  // The level's end, called in by the boss (or two seconds after the target when none is
  // left): the base's win — "Level_Completed", the unlocked-level counter, the success screen
  // with the score as coins and 0..4 diamonds — and on a first win the way into the upgrade
  // walkthrough. Runs once; later calls, or a call after the player's death, do nothing.
  void Finish();

  bool targetReached() const { return targetReached_; }
  bool completed() const { return completing_; }
  // The boss called in at the target (null before, or when none was).
  Boss* calledBoss() const { return called_.get(); }

 private:
  Routine Completion();
  Routine FinishWithoutBoss();
  bool targetReached_ = false;
  bool completing_ = false;
  Ref<Boss> called_;
};

}  // namespace sc
