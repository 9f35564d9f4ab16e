/*
 * Finds the one object that should take a hit and sends it the damage message. Both overloads stop
 * at the first object with a receiver, so a hit is never delivered to two objects.
 */
#include "engine/packages/weapons/Damage.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sc {
namespace {

// A component counts as a receiver only if its reflected type lists a method of that name.
bool HasReceiver(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->type().FindMethod(kApplyDamageMessage)) return true;
  return false;
}

}  // namespace

bool SendDamage(GameObject& target, float damage) {
  for (Transform* t = target.transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (HasReceiver(*go)) {
      go->SendMessage(kApplyDamageMessage, damage, false);
      return true;
    }
  }
  return false;
}

bool SendDamage(Collider& hit, float damage) {
  GameObject* own = hit.gameObject();
  if (HasReceiver(*own)) {
    own->SendMessage(kApplyDamageMessage, damage, false);
    return true;
  }
  // The body's object comes before the nearer parents: a receiver between collider and body is
  // passed over when the body has one too.
  if (Rigidbody* body = hit.attachedRigidbody()) {
    GameObject* bodyObject = body->gameObject();
    if (bodyObject != own && HasReceiver(*bodyObject)) {
      bodyObject->SendMessage(kApplyDamageMessage, damage, false);
      return true;
    }
  }
  return SendDamage(*own, damage);
}

}  // namespace sc
