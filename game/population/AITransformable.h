#pragma once
// A transformable character: the pooled root of a shape-shifting enemy, carried beside its
// EnemyController. Its bodies each carry an item whose `cont` is this root; they place
// themselves, and their releases come here. It always takes a shape the player can meet: the
// player's shape when it is taken from the pool, and after a death (or when the player changes
// to a shape it may not stay in) a random allowed one, two seconds later.
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "game/population/AIItem.h"

namespace sc {

class Transformer;
class TransformerController;

class AITransformable : public AIItem {
  SC_OBJECT(AITransformable, AIItem)

  // True for the four seconds of a delayed transformation; releases are ignored meanwhile.
  bool transforming = false;
  // The character's controller on the same object.
  Ref<TransformerController> controller;

  static void Reflect(Reflector<AITransformable>& r);

  ShapeID shape() const override { return ShapeID::Transformable; }
  // The distance rule (nothing for the root), then: removed for good once Transformable is no
  // longer among the spawn centre's shapes.
  void Update() override;
  // Editor wiring: `cont` of the root and of every body's item is this root.
  void Wire() override;
  // The base copy, with every body's change-of-shape look made ahead.
  AIItem* Spawn() override;
  // Takes the player's shape, placed by one body of that shape.
  void onSpawn() override;
  // Nothing: the bodies place themselves.
  void Relocate() override {}
  // Ignored while transforming; otherwise (with `reset`, every body reset first) the delayed
  // transformation.
  void Release(bool reset) override;
  // Every body's item reset, and the shared health back to full.
  void Reset() override;
  bool CheckSpace() override { return true; }
  // The root goes back to its pool (hidden), then every body and the root are destroyed.
  void _Destroy() override;

 private:
  Routine DelayedTransformation();
  // A random body among those whose shape is in `allowed` (exact shape with `exact`).
  Transformer* PickBody(ShapeID allowed, bool exact) const;
  bool destroyed_ = false;
};

}  // namespace sc
