#pragma once
// Base of every pooled item of the ambient population (traffic, pedestrians, creatures,
// transformable enemies). An item is created by its pack's pool, taken (placed by Relocate,
// shown, onSpawn), given back (hidden) and taken again; it is destroyed only when its pack is
// emptied or its transformable leaves the level.
//
// Its per-frame step is the distance rule: a free item that is no longer allowed by the spawn
// centre's shapes, or has drifted farther than clearDistance from it, goes back to its pool; an
// enemy body that the player can no longer meet makes its transformable change shape, and one
// that is too far from the player is moved back. Kinds call the base step first.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/render/Renderer.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class AIPool;
class AITransformable;
class Enemy;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;

class AIItem : public Behaviour {
  SC_OBJECT(AIItem, Behaviour)

  // Beyond this distance from the spawn centre the item is recycled or moved back; also scales
  // placement. Overwritten by the pack when it creates the item.
  float clearDistance = 150.f;
  // The item's main visible mesh.
  Ref<Renderer> myBody;
  // The pool this item belongs to (none for a template or a body of a transformable).
  std::weak_ptr<AIPool> pool;
  // The transformable character this item is a body of; the transformable's root has itself;
  // none for a free item.
  Ref<AITransformable> cont;

  static void Reflect(Reflector<AIItem>& r);

  AIItem();
  ~AIItem() override;

  virtual ShapeID shape() const { return ShapeID::None; }
  // The distance rule (see the file comment).
  void Update() override;
  // Editor wiring: finds the item's parts on its object (kinds extend it).
  virtual void Wire() {}
  // Called on a template: places the template itself, then returns a copy of it made at the
  // template's new placement (in the active scene).
  virtual AIItem* Spawn();
  // Removes the item for good: the whole transformable when it is a body of one.
  virtual void _Destroy();
  // Each time the pool hands the item out, after it has been placed and shown.
  virtual void onSpawn() {}
  // Places the item around the spawn centre. Every kind supplies its own; the base one logs an
  // error and leaves the item where it is.
  virtual void Relocate();
  // A free item goes back to its pool (hidden), then with `reset` is reset; a body of a
  // transformable hands the decision to it. An item that is not out of its pool (already given
  // back, being discarded) ignores the call.
  virtual void Release(bool reset);
  // Full health, weapons on, standing upright, placed anew, the item's component enabled.
  virtual void Reset();
  // Whether the item's spot is free of other items. The base one logs an error and says no.
  virtual bool CheckSpace();

  // Whether the item's pool has handed it out and not had it back.
  bool isOut() const;

  // Undoes what a strike did to the item, for an item handed out again or reset: a strike
  // switches its movers off, makes its body dynamic and arms its impact record, and the
  // strike's death may never come when the item was recycled first. Afterwards the item and
  // its movers (agent, vehicle, walker, shooter AI) are on, its body is back to how it was
  // authored and at rest, and its impact record (Effects) is unarmed.
  void Restore();

  // Records the body's authored state for Restore, and finds its skinned looks.
  void Awake() override;

  // Skinned looks cost their posing and skinning every frame, so only bodies the camera sees
  // close by pay for them. Out of the main camera's view the item's skinned renderers are off;
  // seen within reach they are on and its animator runs (the reach is kAnimateRange, shrunk
  // while more than kAnimatedSkins skins would be animated); seen farther off, the animator
  // stops (keeping its state) and each skin is shown by a plain renderer holding the mesh of
  // its last skinning: the body keeps its last pose and costs what a rigid mesh costs. Called
  // by the distance rule.
  void CullLook();
  static constexpr float kAnimateRange = 35.f;
  static constexpr int kAnimatedSkins = 32;
  // Whether the item's skinned look is on (true for an item without one).
  bool lookShown() const { return lookShown_; }

 protected:
  // Whether some other item's collider lies within `radius` of the item's position.
  bool OtherItemWithin(float radius) const;
  // Gives the item back to its pool (hidden) and takes it off the pool's books, for an item
  // about to be destroyed: it can no longer be handed out in the meantime.
  void LeavePool();
  // The navigation-mesh placement of dinosaurs and humanoids: five tries around the spawn
  // centre, then the mesh point nearest the spawn centre.
  void PlaceOnNavMesh();

 private:
  friend class AIPool;
  enum class Pooled { No, Out, Kept };
  Pooled pooled_ = Pooled::No;  // what `pool` is doing with the item
  Ref<Enemy> enemy_;            // the Enemy on this object, looked up once
  bool enemyLooked_ = false;
  // The body as authored (recorded when the item first wakes, before anything can strike it).
  bool awoken_ = false;
  bool bodyKinematic_ = false;
  uint32_t bodyConstraints_ = 0;
  int bodyInterpolation_ = 0;
  static constexpr int kMaxSkins = 6;
  struct Skin {
    Ref<SkinnedMeshRenderer> skinned;
    Ref<MeshRenderer> still;  // shows the last skinning while the body is far off
    Ref<MeshFilter> stillMesh;
  };
  enum class Look { Hidden, Near, Far };
  void ShowLook(Look look);
  std::array<Skin, kMaxSkins> skins_;
  int skinCount_ = 0;
  Ref<Behaviour> animator_;
  Look look_ = Look::Near;
  bool lookShown_ = true;
};

}  // namespace sc
