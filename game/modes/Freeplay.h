#pragma once
// The Freeplay mode: the city without an end. Its start creates the player's character from
// the current pack and switches it, where it stands, to the mode's default shape. The target
// (level x 500 + 1000) is shown, but reaching it ends nothing: the level ends only by the
// player's death or by leaving through the pause screen.
#include "game/modes/Mode.h"

namespace sc {

class Freeplay : public Mode {
  SC_OBJECT(Freeplay, Mode)

  Freeplay() { UseHooks(kUpdate); }

  // "Current_Level_Freeplay" and "Level_Freeplay", both 0 on a fresh installation.
  static int CurrentLevel();
  static void CurrentLevel(int level);
  static int UnlockedLevels();
  static void UnlockedLevels(int levels);

  ID id() const override { return ID::Freeplay; }
  void SpawnPlayer() override;
  // Creates the player's controller from the current pack, then the level start.
  void Start() override;
  // Notes the target once when the score passes it; nothing else happens.
  void Update() override;

 private:
  bool passed_ = false;
};

}  // namespace sc
