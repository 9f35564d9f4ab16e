#include "game/shapes/PlayerController.h"

#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Manager.h"
#include "game/modes/Mode.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

// Where the transformation camera watches the level's first body from, relative to its spawn
// point and heading, and the height above the spawn point it looks at.
const Vector3 kFirstBodyView{0.f, 2.5f, -5.f};
constexpr float kFirstBodyAim = 1.2f;

Ref<PlayerController>& Current() {
  static Ref<PlayerController> inst;
  return inst;
}

}  // namespace

PlayerController* PlayerController::Inst() { return Current().get(); }
void PlayerController::Inst(PlayerController* controller) { Current() = controller; }

Player* PlayerController::active() {
  PlayerController* inst = Inst();
  return inst ? dynamic_cast<Player*>(inst->_active.get()) : nullptr;
}

void PlayerController::Reflect(Reflector<PlayerController>& r) {
  r.Method("UpdateStamina", &PlayerController::UpdateStamina);
}

void PlayerController::Awake() {
  TransformerController::Awake();
  Current() = this;
}

void PlayerController::Start() {
  TransformerController::Start();
  HUD* hud = HUD::Inst();
  if (hud && hud->HealthBar && _active && _active->hc) {
    hud->HealthBar->maxValue(static_cast<float>(_active->hc->maxHealth));
    // The shared set-up above wrote the health while the bar still had its old maximum,
    // which clamped it; show it again against the new one.
    hud->HealthBar->value(Health());
  }
}

void PlayerController::Intermediate() {
  Manager* manager = Manager::Inst();
  VirtualCamera* tc = manager ? manager->TransformationCam.get() : nullptr;
  if (!tc) return;
  if (Player* body = active()) {
    Player::Associations* a = body->associations();
    if (a && a->Cam) {
      Transform* rig = a->Cam->transform();
      tc->transform()->position(rig->position());
      tc->transform()->rotation(rig->rotation());
    }
    tc->transform()->LookAt(*body->transform());
  } else {
    // No leaving body, so no rig to start from: left where the scene put it, the camera would
    // sit wherever that is (at the ground, facing away from the spawn point).
    const Quaternion heading = Quaternion::Euler(0.f, LastRot.y, 0.f);
    tc->transform()->position(LastPos + heading * kFirstBodyView);
    tc->transform()->LookAt(LastPos + Vector3::up() * kFirstBodyAim);
  }
  tc->gameObject()->SetActive(true);
}

void PlayerController::NotFound() {
  if (_active) return;
  shape = ShapeID::Robot;
  for (const Ref<Transformer>& body : Shapes) {
    if (body && body->shape() == ShapeID::Robot) {
      _active = body;
      break;
    }
  }
}

void PlayerController::UpdateHealth(float h) {
  TransformerController::UpdateHealth(h);
  HUD* hud = HUD::Inst();
  if (hud && hud->HealthBar) hud->HealthBar->value(h);
  sc::Health* hc = _active ? _active->hc.get() : nullptr;
  if (hc && hc->currentHealth <= 0.f) {
    hc->currentHealth = -1.f;
    if (Player* body = active()) body->Dead();
    if (Mode* mode = Mode::Inst()) mode->Failed();
  }
}

void PlayerController::UpdateStamina(float s) {
  HUD* hud = HUD::Inst();
  if (hud && hud->StaminaBar) hud->StaminaBar->value(s);
}

}  // namespace sc
