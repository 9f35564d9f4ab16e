/*
 * Runs a character made of several bodies, of which the controller shows the one matching a
 * requested shape. Bodies hand their releases to this root, which answers with a delayed change of
 * shape and stays out of its pool. onSpawn picks the shape from the player, and Update destroys
 * the whole character once the spawn centre no longer allows transformables. The flags
 * transforming and destroyed_ keep repeated calls from starting the same work twice.
 */
#include "game/population/AITransformable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/packages/character/Health.h"
#include "game/population/CreateAI.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/TransformerController.h"

namespace sc {
namespace {

// The shapes the player can meet now: its controller's shape and what its body supports.
ShapeID PlayerShape() {
  // Without a player controller, Robot stands in, so a shape can still be requested.
  PlayerController* pc = PlayerController::Inst();
  return pc ? pc->shape : ShapeID::Robot;
}

ShapeID AllowedShapes() {
  ShapeID allowed = PlayerShape();
  if (Player* body = PlayerController::active()) allowed |= body->supportedShape;
  return allowed;
}

}  // namespace

void AITransformable::Reflect(Reflector<AITransformable>& r) {
  r.Field("controller", &AITransformable::controller)
      .Field("transforming", &AITransformable::transforming);
}

void AITransformable::Wire() {
  cont = this;
  if (!controller) controller = GetComponent<TransformerController>();
  // Only direct children are linked; an item nested deeper keeps its cont as it was.
  for (Transform* child : transform()->children())
    if (AIItem* item = child->gameObject()->GetComponent<AIItem>()) item->cont = this;
}

AIItem* AITransformable::Spawn() {
  AIItem* copy = AIItem::Spawn();
  // Made while the pools are warmed in the loading: each body's change of shape then makes
  // no object in play, not even its first.
  if (auto* made = dynamic_cast<AITransformable*>(copy))
    if (TransformerController* c = made->controller.get())
      for (const Ref<Transformer>& body : c->Shapes)
        if (body) body->WarmLooks();
  return copy;
}

// Counts the fitting bodies, draws one index, then walks the list again to it. With three fits and
// pick at 1, the first fit lowers it to 0 and the second is returned. An exact match wants the
// same shape value; otherwise being in the allowed set is enough.
Transformer* AITransformable::PickBody(ShapeID allowed, bool exact) const {
  TransformerController* c = controller.get();
  if (!c) return nullptr;
  auto fits = [&](const Transformer& b) {
    return exact ? b.shape() == allowed : b.shape() != ShapeID::None && InSet(b.shape(), allowed);
  };
  int count = 0;
  for (const Ref<Transformer>& b : c->Shapes) count += (b && fits(*b)) ? 1 : 0;
  if (count == 0) return nullptr;
  int pick = Random::Range(0, count);
  for (const Ref<Transformer>& b : c->Shapes)
    if (b && fits(*b) && pick-- == 0) return b.get();
  return nullptr;
}

void AITransformable::Update() {
  AIItem::Update();
  CreateAI* centre = CreateAI::Inst();
  if (centre && !InSet(ShapeID::Transformable, centre->shapes)) _Destroy();
}

void AITransformable::onSpawn() {
  // A change that did not run to its end would leave this set, and Release would then ignore every
  // call.
  transforming = false;
  const ShapeID shape = PlayerShape();
  Transformer* body = PickBody(shape, true);
  if (body)
    if (AIItem* item = body->GetComponent<AIItem>()) item->Relocate();
  if (controller) controller->TransformTo(shape, Vector3::zero(), Vector3::zero());
}

void AITransformable::Release(bool reset) {
  if (transforming || destroyed_) return;
  // The reset happens even when the character is inactive; only the change of shape needs it
  // active.
  if (reset) Reset();
  if (gameObject()->activeInHierarchy()) StartCoroutine(DelayedTransformation());
}

Routine AITransformable::DelayedTransformation() {
  transforming = true;
  co_await WaitForSeconds{2.0};
  // Chosen after the wait, so the player's shape at this moment counts. With no fitting body the
  // current one stays. Releases are ignored for about four seconds in all.
  if (Transformer* body = PickBody(AllowedShapes(), false))
    if (controller) controller->TransformTo(body->shape(), Vector3::zero(), Vector3::zero());
  co_await WaitForSeconds{2.0};
  transforming = false;
}

void AITransformable::Reset() {
  TransformerController* c = controller.get();
  if (!c) return;
  for (const Ref<Transformer>& b : c->Shapes)
    if (b)
      if (AIItem* item = b->GetComponent<AIItem>(); item && item != this) item->Reset();
  // The shared health follows, measured by the robot body as at start-up.
  for (const Ref<Transformer>& b : c->Shapes) {
    if (b && b->shape() == ShapeID::Robot && b->hc) {
      c->UpdateHealth(static_cast<float>(b->hc->maxHealth));
      break;
    }
  }
}

void AITransformable::_Destroy() {
  if (destroyed_) return;
  // Set before anything else, because leaving the pool runs callbacks that may lead back here.
  destroyed_ = true;
  LeavePool();
  if (TransformerController* c = controller.get()) {
    // Going from the end keeps the remaining indices valid if destroying a body removes its entry
    // from Shapes.
    for (size_t i = c->Shapes.size(); i-- > 0;)
      if (Transformer* b = c->Shapes[i].get()) Destroy(b->gameObject());
  }
  Destroy(gameObject());
}

}  // namespace sc
