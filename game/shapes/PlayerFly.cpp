/*
 * Polls the fire axes each frame to launch weapons through the controller found on waking. The
 * super-power runs the base class's part first, then times the hiding of the HUD's fade panel,
 * shows an effect and damages the items around the machine.
 */
#include "game/shapes/PlayerFly.h"

#include <algorithm>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/DamageManager.h"
#include "game/core/Core.h"
#include "game/population/AIItem.h"
#include "game/ui/HUD.h"

namespace sc {

void PlayerFly::Reflect(Reflector<PlayerFly>& r) {
  r.Field("heli", &PlayerFly::heli)
      .Field("poison", &PlayerFly::poison)
      .Field("swirl", &PlayerFly::swirl);
}

void PlayerFly::Awake() {
  Player::Awake();
  wc = GetComponent<WeaponController>();
}

void PlayerFly::Update() {
  if (!wc) return;
  if (Input::GetAxis("Fire1") != 0.f) {
    wc->LaunchWeapon(0);
    wc->LaunchWeapon(1);
  }
  if (Input::GetAxis("Fire2") != 0.f) wc->LaunchWeapon(2);
}

void PlayerFly::Superpower(Power::Type power) {
  Player::Superpower(power);
  if (HUD* hud = HUD::Inst()) {
    Ref<GameObject> fade = hud->fadePanel;
    // The panel is tested again when the second is over, since it may be destroyed in the
    // meantime.
    StartCoroutine(Core::WaitForTime(1.f, [fade] {
      if (fade) fade->SetActive(false);
    }));
  }
  // A power other than these two shows no effect but still deals the damage below.
  GameObject* effect = power == Power::Type::Swirl    ? swirl.get()
                       : power == Power::Type::Poison ? poison.get()
                                                      : nullptr;
  if (effect) {
    // Both effects take the poison template's rotation.
    const Quaternion rot = poison ? poison->transform()->rotation() : Quaternion::identity();
    Destroy(Instantiate(effect, transform()->position(), rot), 2.f);
  }
  // An item with several colliders is still damaged once.
  std::vector<AIItem*> hitItems;
  for (Collider* col : Physics::OverlapSphere(transform()->position(), 15.f)) {
    AIItem* item = col->GetComponentInParent<AIItem>();
    // Two colliders under one item give the same pointer, so it takes 500 damage, not 1000.
    if (!item || std::find(hitItems.begin(), hitItems.end(), item) != hitItems.end()) continue;
    hitItems.push_back(item);
    if (auto* dm = item->GetComponent<DamageManager>()) dm->ApplyDamage(500.f);
  }
}

}  // namespace sc
