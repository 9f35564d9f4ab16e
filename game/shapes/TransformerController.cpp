/*
 * Switches a character between its bodies and keeps one health value in step across them. To bring
 * in a body, both forms of TransformTo save the leaving body's health and placement, call
 * Intermediate and hand that body a continuation that activates the next; with no body in use the
 * next comes in at once. The continuation reads LastPos and LastRot when it runs, so they must not
 * change before then.
 */
#include "game/shapes/TransformerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/packages/character/Health.h"
#include "game/combat/DamageManager.h"

namespace sc {
namespace {

// The zero test of placements: the same tolerance as vector equality.
bool IsZero(const Vector3& v) { return v.sqrMagnitude() < 9.99999944e-11f; }

}  // namespace

void TransformerController::Reflect(Reflector<TransformerController>& r) {
  r.Field("_active", &TransformerController::_active)
      .Field("shape", &TransformerController::shape)
      .Field("Shapes", &TransformerController::Shapes)
      .Field("LastPos", &TransformerController::LastPos)
      .Field("LastRot", &TransformerController::LastRot)
      .Field("Health", &TransformerController::Health_)
      .Method("UpdateHealth", &TransformerController::UpdateHealth)
      .Method("UpdateMaxHealth", &TransformerController::UpdateMaxHealth);
}

void TransformerController::UpdateHealth(float h) {
  Health_ = h;
  for (const Ref<Transformer>& body : Shapes) {
    if (!body) continue;
    if (body->hc) body->hc->currentHealth = Health_;
    if (body->dm) body->dm->HP = Health_;
  }
}

void TransformerController::UpdateMaxHealth(float h) {
  for (const Ref<Transformer>& body : Shapes) {
    if (!body) continue;
    if (body->hc) body->hc->maxHealth = static_cast<int>(Mathf::Round(h));
    if (body->dm) body->dm->MaxHP = h;
  }
}

bool TransformerController::TransformTo(ShapeID target, Vector3 pos, Vector3 rot) {
  Transformer* current = _active.get();
  // The leaving body's health (every body that can be in use carries a health component).
  if (current && current->hc) UpdateHealth(current->hc->currentHealth);
  // With a body in use, pos (0, 0, 0) and rot (0, 90, 0) keep its position and turn the next body
  // to yaw 90; with none, zeros are taken literally.
  LastPos = IsZero(pos) && current ? current->transform()->position() : pos;
  LastRot = IsZero(rot) && current ? current->transform()->eulerAngles() : rot;
  // _active and shape keep naming the hidden body, and Intermediate isn't called.
  if (target == ShapeID::None) {
    if (current) current->Deactivate({});
    return false;
  }
  Intermediate();
  if (current) {
    Ref<TransformerController> self(this);
    current->Deactivate([self, target] {
      if (self) self->FindAndActivate(target);
    });
  } else {
    FindAndActivate(target);
  }
  return true;
}

bool TransformerController::TransformTo(Transformer* transformer) {
  Transformer* current = _active.get();
  if (current) {
    if (current->hc) UpdateHealth(current->hc->currentHealth);
    LastPos = current->transform()->position();
    LastRot = current->transform()->eulerAngles();
  }
  Intermediate();
  Ref<TransformerController> self(this);
  Ref<Transformer> next(transformer);
  auto adopt = [self, next] {
    if (!self || !next) return;
    self->_active = next;
    self->shape = next->shape();
    // Set before Activate, which runs its coroutines on the controller, and Finish, which reads
    // the health from it.
    next->controller = self;
    next->Activate(self->LastPos, self->LastRot);
  };
  if (current)
    current->Deactivate(adopt);
  else
    adopt();
  return true;
}

void TransformerController::FindAndActivate(ShapeID target) {
  shape = target;
  // Cleared first, so a shape not in the list leaves no body in use; on a duplicate the first
  // wins.
  _active = nullptr;
  for (const Ref<Transformer>& body : Shapes) {
    if (body && body->shape() == target) {
      _active = body;
      break;
    }
  }
  // Called on a hit as well as a miss, and before the test below, so an override that sets _active
  // gets that body activated.
  NotFound();
  if (_active) _active->Activate(LastPos, LastRot);
}

void TransformerController::Reset() {
  Shapes.clear();
  for (Transform* child : transform()->children()) {
    if (Transformer* body = child->gameObject()->GetComponent<Transformer>()) {
      body->controller = this;
      Shapes.emplace_back(body);
    }
  }
}

void TransformerController::Start() {
  // Stays 0, and is given to every listed body, when there is no Robot body or it has no health
  // component.
  float m = 0.f;
  for (const Ref<Transformer>& body : Shapes) {
    if (body && body->shape() == ShapeID::Robot) {
      if (body->hc) m = static_cast<float>(body->hc->maxHealth);
      break;
    }
  }
  UpdateMaxHealth(m);
  UpdateHealth(m);
}

}  // namespace sc
