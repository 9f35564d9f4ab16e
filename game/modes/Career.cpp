#include "game/modes/Career.h"

#include "engine/math/Random.h"
#include "game/core/Core.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void Career::Start() {
  Core::LoadController();
  Mode::Start();
}

void Career::SpawnPlayer() {
  PlayerController* player = PlayerController::Inst();
  if (!player) return;
  const int points = playerSpawnPositions ? playerSpawnPositions->childCount() : 0;
  if (RandomSpawn && points > 0) {
    Transform* point = playerSpawnPositions->GetChild(Random::Range(0, points));
    player->TransformTo(defaultPlayerState, point->position(), point->eulerAngles());
  } else {
    player->TransformTo(defaultPlayerState, Vector3::zero(), Vector3::zero());
  }
}

}  // namespace sc
