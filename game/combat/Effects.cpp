#include "game/combat/Effects.h"

#include "engine/core/Transform.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CameraShake.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/core/AudioManager.h"
#include "game/shapes/Player.h"

namespace sc {
namespace {

// The component on the collider's object, else on the object of the body it belongs to.
template <class T>
T* OnColliderOrBody(const Collider& collider) {
  if (T* t = collider.GetComponent<T>()) return t;
  Rigidbody* body = collider.attachedRigidbody();
  return body ? body->GetComponent<T>() : nullptr;
}

bool Gone(const Component* c) { return !c || c->gameObject()->destroyPending(); }

}  // namespace

bool Effects::LaunchedByPlayer(const Collider* launcher) {
  return launcher && OnColliderOrBody<Player>(*launcher) != nullptr;
}

void Effects::Awake() {
  if (!col) col = GetComponent<Collider>();
  authoredDepth_ = depth;
  awoken_ = true;
}

void Effects::Reset() {
  owner = nullptr;
  if (awoken_) depth = authoredDepth_;
  shake = false;
  enabled(false);
}

void Effects::OnEnable() {
  if (Collider* c = col.get()) c->enabled(true);
}

void Effects::OnCollisionEnter(const Collision& collision) {
  if (!isActiveAndEnabled()) return;
  Collider* other = collision.collider;
  const Collider* launcher = owner.get();
  if (!other || other == launcher || !LaunchedByPlayer(launcher)) return;

  if (depth >= 1) {
    if (Effects* hit = OnColliderOrBody<Effects>(*other)) {
      // An object already on its way out (removed earlier in this chain) takes no strike.
      if (!Gone(hit)) {
        hit->owner = owner;
        DamageManager* dm = OnColliderOrBody<DamageManager>(*other);
        if (hit->depth > depth && dm && dm->alive()) {
          --depth;
          Vector3 v;
          if (Rigidbody* body = GetComponent<Rigidbody>()) v = body->velocity();
          v = v.magnitude() > 1e-5f ? v.normalized() : Vector3::zero();
          dm->ApplyForce(v * 25.f * static_cast<float>(depth), depth);
        }
      }
    } else if (Destructible* d = OnColliderOrBody<Destructible>(*other);
               d && d->isActiveAndEnabled() && !Gone(d)) {
      const Vector3 at = collision.contacts.empty() ? Vector3::zero() : collision.contacts[0].point;
      d->Break(at, 3, 3.f);
    }
  }
  Spark(collision);
  AudioManager::Impact(collision);
  if (!shake) {
    CameraShake::Shake(0.2f);
    shake = true;
  }
}

void Effects::Spark(const Collision& collision) {
  const GameObject* spark = Effect.get();
  if (!spark) return;
  // The authored rotation: the contact normal's components read as Euler angles in degrees.
  // The pool hands its instances to every user of the same template, so they stay unparented.
  for (const ContactPoint& contact : collision.contacts)
    EffectPool::Inst().Spawn(spark, contact.point, Quaternion::Euler(contact.normal));
}

}  // namespace sc
