#include "game/shapes/PlayerController.h"

namespace sc {

namespace {

Ref<PlayerController>& Current() {
  static Ref<PlayerController> inst;
  return inst;
}

}  // namespace

PlayerController* PlayerController::Inst() { return Current().get(); }
void PlayerController::Inst(PlayerController* controller) { Current() = controller; }

void PlayerController::Awake() {
  Behaviour::Awake();
  Current() = this;
}

}  // namespace sc
