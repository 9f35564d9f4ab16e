/*
 * Flies an orb to the player and records its power as unlocked. OnEnable resets the flight, saves
 * the unlock and measures the distance; Update then re-aims, moves the orb and advances the clock
 * until arrival, after which `collected_` stops further work.
 */
#include "game/combat/Power.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/SavedKeys.h"
#include "game/shapes/PlayerController.h"

namespace sc {

std::string Power::Name(Type type) {
  for (const auto& [value, name] : EnumNames<Type>::values)
    if (value == type) return name;
  // A value missing from the table gives its number, so 5 becomes "5".
  return std::to_string(static_cast<int32_t>(type));
}

bool Power::isUnlocked(Type type) {
  return KeyValueStore::Current().GetInt(SavedKeys::PowerUnlocked(type), 0) == 1;
}

void Power::Unlock(Type type) {
  KeyValueStore::Current().SetInt(SavedKeys::PowerUnlocked(type), 1);
}

void Power::AimAtPlayer() {
  const Transform* target = nullptr;
  Player* body = PlayerController::active();
  if (body && body->gameObject()->activeInHierarchy())
    target = body->transform();
  else if (PlayerController* controller = PlayerController::Inst())
    target = controller->transform();
  if (target) dest_ = target->position() + Vector3(0, 1, 0);
}

void Power::OnEnable() {
  t_ = 0.f;
  collected_ = false;
  init_ = transform()->position();
  Unlock(powerType);
  // With no player to aim at, the orb's own position stays the target and the distance is zero.
  dest_ = init_;
  AimAtPlayer();
  dist_ = Vector3::Distance(init_, dest_);
}

void Power::Update() {
  if (collected_) return;
  AimAtPlayer();
  const float c = Mathf::Clamp01(t_);
  // The curve lifts the straight line from the start to the target, so the orb ends at the
  // player whatever the distance or the ground's height.
  const Vector3 line = init_ + (dest_ - init_) * c;
  // The lift uses the distance measured at enable: 10 units and a curve value of 0.6 raise the orb
  // by 3.
  transform()->position(line + Vector3(0, path.Evaluate(c) * dist_ * 0.5f, 0));
  if (t_ >= 0.99f) {
    collected_ = true;
    if (GameObject* fx = Effect.get()) {
      // Detached first, so an effect parented to the orb outlives the orb's removal.
      fx->transform()->SetParent(nullptr, true);
      fx->transform()->position(dest_);
      fx->SetActive(true);
      Destroy(fx, 4.f);
      Effect = nullptr;
    }
    onCollected.Invoke();
    Destroy(gameObject(), 1.f);
    return;
  }
  t_ += Time::deltaTime() / 3.f;
}

}  // namespace sc
