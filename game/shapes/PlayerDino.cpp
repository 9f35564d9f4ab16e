/*
 * Fires the weapon launchers from the pad's axes and runs the fire breath. Superpower raises the
 * HUD's fade panel through the base and sets the animator trigger named after the power.
 * FireEvent(1) then spawns the flame and starts the FireBreath coroutine; FireEvent(0) lowers the
 * panel and destroys the flame, which also ends the coroutine.
 */
#include "game/shapes/PlayerDino.h"

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/CameraShake.h"
#include "game/combat/DamageManager.h"
#include "game/population/AIItem.h"
#include "game/ui/HUD.h"

namespace sc {

void PlayerDino::Reflect(Reflector<PlayerDino>& r) {
  r.Field("firePoint", &PlayerDino::firePoint)
      .Field("FirePrefab", &PlayerDino::FirePrefab)
      .Field("fire", &PlayerDino::fire)
      .Method("FireEvent", &PlayerDino::FireEvent)
      .Method("Footstep", &PlayerDino::Footstep);
}

void PlayerDino::Awake() {
  Player::Awake();
  wc = GetComponent<WeaponController>();
}

void PlayerDino::Update() {
  if (!wc) return;
  const bool fire1 = Input::GetAxis("Fire1") != 0.f;
  const bool fire2 = Input::GetAxis("Fire2") != 0.f;
  // Fire1 wins when both axes are active.
  if (fire1) {
    wc->LaunchWeapon(0);
  } else if (fire2) {
    wc->LaunchWeapon(1);
    wc->LaunchWeapon(2);
  }
}

// The input must follow the dinosaur's own rig before the base applies the camera settings.
void PlayerDino::Finish() {
  if (auto* input = GetComponent<ThirdPersonInput>()) {
    Associations* a = associations();
    input->tpCamera = a && a->Cam ? a->Cam->GetComponent<ThirdPersonCamera>() : nullptr;
  }
  Player::Finish();
}

void PlayerDino::Superpower(Power::Type power) {
  Player::Superpower(power);
  if (anim) anim->SetTrigger(Power::Name(power));
}

void PlayerDino::FireEvent(int state) {
  // Only 1 and 0 have a meaning; other states are ignored.
  if (state == 1) {
    if (!FirePrefab || !firePoint) return;
    GameObject* spawned = Instantiate(FirePrefab->gameObject(), firePoint.get(), false);
    fire = spawned ? spawned->transform() : nullptr;
    StartCoroutine(FireBreath());
  } else if (state == 0) {
    // Undoes the panel that Player::Superpower showed.
    if (HUD* hud = HUD::Inst())
      if (hud->fadePanel) hud->fadePanel->SetActive(false);
    if (fire) Destroy(fire->gameObject());
  }
}

Routine PlayerDino::FireBreath() {
  // The flame's life controls the loop: once it is gone or marked for destruction, no further
  // damage is dealt.
  while (fire && !fire->gameObject()->destroyPending() && firePoint) {
    RaycastHit hit;
    // Sweeps a sphere of radius 3 forward over 10 units and takes a single hit, so whatever is
    // struck first shields those behind it.
    if (Physics::SphereCast(firePoint->position(), 3.f, firePoint->forward(), hit, 10.f,
                            Physics::AllLayers) &&
        hit.collider) {
      // The collider may sit on a child, so the item is searched for upward and the damage goes to
      // the item's own object. It applies on every pass: at 0.02 second steps, 500 a pass is 25000
      // a second.
      if (auto* item = hit.collider->GetComponentInParent<AIItem>())
        if (auto* dm = item->GetComponent<DamageManager>()) dm->ApplyDamage(500.f);
    }
    co_await WaitForFixedUpdate{};
  }
}

void PlayerDino::Footstep() { CameraShake::Shake(0.025f); }

}  // namespace sc
