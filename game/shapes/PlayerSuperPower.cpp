#include "game/shapes/PlayerSuperPower.h"

#include "engine/core/GameObject.h"
#include "game/modes/Mode.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

// The running mode's kind; before any mode runs, the one the player chose.
Mode::ID CurrentMode() {
  Mode* mode = Mode::Inst();
  return mode ? mode->id() : Mode::current;
}

}  // namespace

void PlayerSuperPower::Awake() {
  Behaviour::Awake();
  if (btn)
    btn->onClick.AddListener([self = Ref<PlayerSuperPower>(this)] {
      if (self) self->Perform();
    });
}

void PlayerSuperPower::Start() {
  Behaviour::Start();
  if (!earnable || !btn || CurrentMode() != Mode::ID::Career) return;
  if (Power::isUnlocked(power)) return;
  // Hidden at once, so that it is neither drawn nor tapped in the frame before it goes.
  GameObject* button = btn->gameObject();
  button->SetActive(false);
  Destroy(button);
}

void PlayerSuperPower::Perform() {
  if (Player* body = PlayerController::active()) body->Superpower(power);
}

}  // namespace sc
