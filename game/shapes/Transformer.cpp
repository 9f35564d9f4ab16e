/*
 * Takes one body through its arrival and departure. Activate places and shows it, then starts two
 * coroutines on the controller, the unfolding look and the step that ends in Finish; Deactivate
 * starts the leaving step, which comes back to Depart to hide the body. Health arrives from the
 * controller in Finish, and damage goes back to it through the listeners added in Start.
 */
#include "game/shapes/Transformer.h"

#include <algorithm>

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
  // With nothing to run the step on, the body stays as it is and the callback is dropped.
  if (!controller) return;
  controller->StartCoroutine(_transformation.Leave(std::move(callback)));
}

void Transformer::Depart() {
  if (gameObject()->activeSelf()) ShowDeparture();
  gameObject()->SetActive(false);
}

void Transformer::ShowDeparture() {
  // Bumped before the early return, so an unfold under way stops and can't overwrite the pose
  // restored below.
  ++lookRun_;
  // Searched only while the list is empty: a search in mid-unfold would record the squashed scale
  // as the whole one.
  if (lookParts_.empty()) lookParts_ = shapeshift::FindParts(*transform());
  if (lookParts_.empty() || !controller) return;
  // The copy shows the look as it is now (mid-unfold, mid-clip); the body itself is put back
  // whole for its next arrival.
  looks_.Leave(lookParts_);
  for (const shapeshift::Part& p : lookParts_) {
    if (!p.transform) continue;
    p.transform->localScale(p.scale);
    p.transform->localRotation(p.rotation);
  }
}

void Transformer::WarmLooks() {
  if (lookParts_.empty()) lookParts_ = shapeshift::FindParts(*transform());
  if (!lookParts_.empty()) looks_.Warm(lookParts_);
  const Transformation& step = _transformation;
  // The same choice as in PerformStep: a body with both a clip and an animator never shows the
  // effect, so none is made.
  if (step.effect && (step.animation.empty() || !anim)) _transformation.shown.Warm(*step.effect);
}

void Transformer::ShowArrival() {
  // If this arrival is run 1, the next departure makes lookRun_ 2 and the unfold's test fails from
  // then on.
  const int run = ++lookRun_;
  if (lookParts_.empty()) lookParts_ = shapeshift::FindParts(*transform());
  if (lookParts_.empty()) return;
  Bounds box;
  if (!shapeshift::PartsBounds(lookParts_, box))
    box = Bounds(transform()->position(), Vector3::one());
  const Vector3 size = box.size();
  looks_.Flash(box.center, std::max({size.x, size.y, size.z}));
  Ref<Transformer> self(this);
  // The parts are the body's own: the unfold reads them only while the body is there.
  controller->StartCoroutine(
      shapeshift::Unfold(lookParts_, [self, run] { return self && self->lookRun_ == run; }));
}

void Transformer::Activate(Vector3 pos, Vector3 rot) {
  // Placed before it is shown, so whatever runs on activation finds the new pose.
  transform()->position(pos + SpawnOffset);
  transform()->eulerAngles(Vector3(0.f, rot.y, 0.f));
  gameObject()->SetActive(true);
  if (!controller) return;
  ShowArrival();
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
    // The amount is ignored; the listener reads the health left on the component.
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
