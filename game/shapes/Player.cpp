/*
 * Ties the base body switch to the pad, the camera rig and the HUD. Deactivate closes the pad and
 * rig and hides the HUD before the base starts its part; Finish runs the base first and then
 * brings them back for the new body. Both find the rig through the manager's entry for shape().
 */
#include "game/shapes/Player.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Manager.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

void ShowHUD(bool shown) {
  if (HUD* hud = HUD::Inst()) hud->gameObject()->SetActive(shown);
}

}  // namespace

void Player::Associations::Active(bool active) const {
  Controls::Open(active ? shape : ShapeID::None);
  if (Cam) Cam->SetActive(active);
}

void Player::Reflect(Reflector<Player>& r) {
  r.Field("conf", &Player::conf)
      .Field("toHide", &Player::toHide)
      .Field("supportedShape", &Player::supportedShape)
      .Method("Superpower", &Player::Superpower);
}

Player::Associations* Player::associations() const {
  // The result points into the manager's own list, so use it at once rather than keep it across
  // changes to that list.
  Manager* manager = Manager::Inst();
  if (!manager) return nullptr;
  for (Associations& entry : manager->associations)
    if (entry.shape == shape()) return &entry;
  return nullptr;
}

void Player::Deactivate(Action callback) {
  if (Associations* a = associations()) a->Active(false);
  ShowHUD(false);
  Transformer::Deactivate(std::move(callback));
}

void Player::Activate(Vector3 pos, Vector3 rot) {
  controller = PlayerController::Inst();
  Transformer::Activate(pos, rot);
}

void Player::Finish() {
  Transformer::Finish();
  gameObject()->tag("Player");
  // A negative index means the layer name is unknown, and the object then keeps its layer.
  if (const int layer = LayerMask::NameToLayer("Player"); layer >= 0) gameObject()->layer(layer);
  // The body's own rig goes on before the transformation camera goes off, so when the entry has a
  // rig there is no moment without either.
  if (Associations* a = associations()) a->Active(true);
  ShowHUD(true);
  if (Manager* manager = Manager::Inst())
    if (manager->TransformationCam) manager->TransformationCam->gameObject()->SetActive(false);
  if (conf) conf->SetCameraSettings();
  for (const Ref<GameObject>& obj : toHide)
    if (obj) obj->SetActive(false);
}

void Player::Reset() {
  Transformer::Reset();
  conf = GetComponent<CameraConfig>();
}

void Player::Superpower(Power::Type) {
  if (HUD* hud = HUD::Inst())
    if (hud->fadePanel) hud->fadePanel->SetActive(true);
}

}  // namespace sc
