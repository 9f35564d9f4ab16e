#include "game/shapes/Transformer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "game/combat/DamageManager.h"
#include "game/shapes/TransformerController.h"

namespace sc {

void Transformer::Reflect(Reflector<Transformer>& r) {
  r.Field("controller", &Transformer::controller)
      .Field("SpawnOffset", &Transformer::SpawnOffset)
      .Field("_transformation", &Transformer::_transformation)
      .Field("hc", &Transformer::hc)
      .Field("dm", &Transformer::dm)
      .Field("anim", &Transformer::anim)
      .Method("damageReceived", &Transformer::damageReceived)
      .Method("damageReceivedTraffic", &Transformer::damageReceivedTraffic);
}

void Transformer::Reset() {
  hc = GetComponent<Health>();
  dm = GetComponent<DamageManager>();
  anim = GetComponent<Animator>();
  _transformation._transformer = this;
}

void Transformer::Deactivate(Action callback) {
  if (!controller) return;
  Ref<GameObject> body(gameObject());
  controller->StartCoroutine(_transformation.Perform([body, callback = std::move(callback)] {
    if (body) body->SetActive(false);
    if (callback) callback();
  }));
}

void Transformer::Activate(Vector3 pos, Vector3 rot) {
  transform()->position(pos + SpawnOffset);
  transform()->eulerAngles(Vector3(0.f, rot.y, 0.f));
  gameObject()->SetActive(true);
  if (!controller) return;
  Ref<Transformer> self(this);
  controller->StartCoroutine(_transformation.Perform([self] {
    if (self) self->Finish();
  }));
}

void Transformer::Finish() {
  if (!controller) return;
  if (hc) hc->currentHealth = controller->Health();
  if (dm) dm->HP = controller->Health();
}

void Transformer::Start() {
  if (hc) {
    Ref<Transformer> self(this);
    hc->onDamageReceived.AddListener([self](float) {
      if (self) self->damageReceived();
    });
  }
  if (dm) {
    Ref<Transformer> self(this);
    dm->onDamageReceived.AddListener([self] {
      if (self) self->damageReceivedTraffic();
    });
  }
}

void Transformer::damageReceived() {
  if (controller && hc) controller->UpdateHealth(hc->currentHealth);
}

void Transformer::damageReceivedTraffic() {
  if (controller && dm) controller->UpdateHealth(dm->HP);
}

}  // namespace sc
