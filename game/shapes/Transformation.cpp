/*
 * Runs the timed step of a change of shape as a coroutine and keeps the effect copy it shows.
 * Perform and Leave both go through PerformStep and differ only in whether the body departs before
 * the callback runs. Each showing of the effect gets a number, and the delayed hide carries that
 * number back, so a late hide can't cut short a newer showing.
 */
#include "game/shapes/Transformation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/shapes/Transformer.h"
#include "game/shapes/TransformerController.h"

namespace sc {
namespace {

constexpr double kEffectSeconds = 2.0;

// With showings at 0 s and 1.5 s, the hide due at 2 s carries number 1, finds 2 and does nothing;
// the second one hides the copy at 3.5 s.
Routine HideEffect(Ref<Transformer> body, uint32_t show) {
  co_await WaitForSeconds{kEffectSeconds};
  if (Transformer* t = body.get()) t->_transformation.shown.Hide(show);
}

// Holds only references: the body may be hidden or destroyed while this runs on the
// controller. Its step's settings are read before the first wait, while the body is there.
Routine PerformStep(Ref<Transformer> body, Action callback, bool leave) {
  // This plain pointer is good only up to the first wait; afterwards the body is reached through
  // references that are tested again.
  Transformer* t = body.get();
  Animator* anim = t ? t->anim.get() : nullptr;
  if (t && !t->_transformation.animation.empty() && anim) {
    Ref<Rigidbody> rb = t->GetComponent<Rigidbody>();
    Ref<Collider> col = t->GetComponent<Collider>();
    if (rb) rb->isKinematic(true);
    if (col) col->enabled(false);
    anim->Play(t->_transformation.animation);
    co_await WaitForSeconds{t->_transformation.length};
    if (rb) rb->isKinematic(false);
    if (col) col->enabled(true);
  } else if (t && t->_transformation.effect) {
    Transform* at = t->transform();
    const uint32_t show =
        t->_transformation.shown.Show(*t->_transformation.effect, at->position(), at->rotation());
    if (TransformerController* c = t->controller.get()) c->StartCoroutine(HideEffect(body, show));
  }
  // Waited even when there is neither clip nor effect, so the callback comes at least a frame
  // later.
  co_await NextFrame{};
  // The old body is hidden before the callback brings in the next one.
  if (leave)
    if (Transformer* leaving = body.get()) leaving->Depart();
  // Runs even when the body is gone, so a callback has to test what it captured.
  if (callback) callback();
}

}  // namespace

KeptEffect::~KeptEffect() {
  if (GameObject* go = object_.get()) Destroy(go);
}

uint32_t KeptEffect::Show(const GameObject& tmpl, const Vector3& position,
                          const Quaternion& rotation) {
  GameObject* go = object_.get();
  if (go && from_.get() != &tmpl) {
    Destroy(go);
    go = nullptr;
  }
  if (go) {
    go->SetActive(false);  // a copy still burning starts over
    go->transform()->SetPositionAndRotation(position, rotation);
    go->SetActive(true);
  } else {
    go = Instantiate(&tmpl, position, rotation);
    object_ = go;
    from_ = const_cast<GameObject*>(&tmpl);
  }
  return ++shows_;
}

void KeptEffect::Warm(const GameObject& tmpl) {
  if (object_ && from_.get() == &tmpl) return;
  if (GameObject* old = object_.get()) Destroy(old);
  GameObject* go = Instantiate(&tmpl);
  go->SetActive(false);
  object_ = go;
  from_ = const_cast<GameObject*>(&tmpl);
}

void KeptEffect::Hide(uint32_t n) {
  if (n != shows_) return;
  if (GameObject* go = object_.get()) go->SetActive(false);
}

void Transformation::Reflect(Reflector<Transformation>& r) {
  r.Field("_transformer", &Transformation::_transformer)
      .Field("animation", &Transformation::animation)
      .Field("length", &Transformation::length)
      .Field("effect", &Transformation::effect);
}

Routine Transformation::Perform(Action callback) {
  return PerformStep(_transformer, std::move(callback), false);
}

Routine Transformation::Leave(Action callback) {
  return PerformStep(_transformer, std::move(callback), true);
}

}  // namespace sc
