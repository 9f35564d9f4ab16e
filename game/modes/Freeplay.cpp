/*
 * Plays a city level in which the target is only a milestone. Start creates the character and
 * shows the target, then Update watches the score and logs once when it gets there.
 */
#include "game/modes/Freeplay.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RichText.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"

namespace sc {

int Freeplay::CurrentLevel() {
  return KeyValueStore::Current().GetInt(SavedKeys::CurrentLevel(ID::Freeplay), 0);
}
void Freeplay::CurrentLevel(int level) {
  KeyValueStore::Current().SetInt(SavedKeys::CurrentLevel(ID::Freeplay), level);
}
int Freeplay::UnlockedLevels() {
  return KeyValueStore::Current().GetInt(SavedKeys::Level(ID::Freeplay), 0);
}
void Freeplay::UnlockedLevels(int levels) {
  KeyValueStore::Current().SetInt(SavedKeys::Level(ID::Freeplay), levels);
}

void Freeplay::Start() {
  // Must precede Mode::Start, whose call to SpawnPlayer has no effect without a PlayerController.
  Core::LoadController();
  Mode::Start();
  // Uses Freeplay's own level, where the base used that of Mode::current. Level 2 gives 2 x 500 +
  // 1000 = 2000.
  TargetScore = CurrentLevel() * 500 + 1000;
  if (HUD* hud = HUD::Inst())
    if (hud->RequiredScore) hud->RequiredScore->text(std::to_string(TargetScore));
  Log::Info("Freeplay : started, target " + std::to_string(TargetScore) + " (no end)");
}

void Freeplay::SpawnPlayer() {
  if (PlayerController* player = PlayerController::Inst())
    player->TransformTo(defaultPlayerState, Vector3::zero(), Vector3::zero());
}

void Freeplay::Update() {
  if (passed_ || TargetScore <= 0 || _score < TargetScore) return;
  passed_ = true;
  // The base's Score returns early once this is set, so later points only update the display.
  scoreCompleted = true;
  Log::Info("Freeplay : score " + std::to_string(_score) + " passed the target " +
            std::to_string(TargetScore) + "; the city plays on");
}

}  // namespace sc
