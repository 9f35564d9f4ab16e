#include "game/modes/Freeplay.h"

#include "game/core/Core.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void Freeplay::Start() {
  Core::LoadController();
  Mode::Start();
}

void Freeplay::SpawnPlayer() {
  if (PlayerController* player = PlayerController::Inst())
    player->TransformTo(defaultPlayerState, Vector3::zero(), Vector3::zero());
}

}  // namespace sc
