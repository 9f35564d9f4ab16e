#include "game/shapes/Transformation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/shapes/Transformer.h"

namespace sc {
namespace {

// Holds only references and copies: the body may be hidden or destroyed while this runs on
// the controller.
Routine PerformStep(Ref<Transformer> body, std::string animation, float length,
                    Ref<GameObject> effect, Action callback) {
  Animator* anim = body ? body->anim.get() : nullptr;
  if (!animation.empty() && anim) {
    Ref<Rigidbody> rb = body->GetComponent<Rigidbody>();
    Ref<Collider> col = body->GetComponent<Collider>();
    if (rb) rb->isKinematic(true);
    if (col) col->enabled(false);
    anim->Play(animation);
    co_await WaitForSeconds{length};
    if (rb) rb->isKinematic(false);
    if (col) col->enabled(true);
  } else if (effect && body) {
    Transform* t = body->transform();
    GameObject* spawned = Instantiate(effect.get(), t->position(), t->rotation());
    Destroy(spawned, 2.f);
  }
  co_await NextFrame{};
  if (callback) callback();
}

}  // namespace

void Transformation::Reflect(Reflector<Transformation>& r) {
  r.Field("_transformer", &Transformation::_transformer)
      .Field("animation", &Transformation::animation)
      .Field("length", &Transformation::length)
      .Field("effect", &Transformation::effect);
}

Routine Transformation::Perform(Action callback) const {
  return PerformStep(_transformer, animation, length, effect, std::move(callback));
}

}  // namespace sc
