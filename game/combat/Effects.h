#pragma once
// The impact record of a strikeable object: who launched it and how far its chain reaction may
// still spread. Disabled from creation until the first strike (or pick-up) enables it; from then
// on, every collision of the object while its launcher is the player's shape passes the strike
// on, sparks and, once in the object's life, shakes the camera.
//
// A chain link spends one unit of this object's `depth` and strikes the object it hit with the
// reduced value, which that object takes as its own `depth`; an object whose `depth` is not
// larger than the striker's is only claimed (its `owner` set), never struck again. Each link
// therefore passes on less, and the chain ends.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"

namespace sc {

class Effects : public Behaviour {
  SC_OBJECT(Effects, Behaviour)

  // Spark template spawned at every contact point (through the shared effect pool); may be
  // unset.
  Ref<GameObject> Effect;
  // The collider of whoever launched this object; unset until struck. Only a launcher that
  // carries a Player spreads damage, sparks and shakes.
  Ref<Collider> owner;
  // The object's own collider, enabled whenever this record is (default: the collider on the
  // same object).
  Ref<Collider> col;
  // Chain-reaction budget: scene data at first, overwritten by every strike.
  int depth = 0;
  // When first struck the object is replaced by a copy and itself comes back 15 s later
  // (ReSpawner).
  bool respawn = false;

  Effects() { enabled(false); }

  static void Reflect(Reflector<Effects>& r) {
    r.Field("Effect", &Effects::Effect)
        .Field("owner", &Effects::owner)
        .Field("col", &Effects::col)
        .Field("depth", &Effects::depth)
        .Field("respawn", &Effects::respawn);
  }

  // True once this object has shaken the camera.
  bool shook() const { return shake; }

  // Back to how the object was authored, for a pooled object handed out again: not struck
  // (disabled, no launcher), the authored chain budget, and able to shake the camera once more.
  void Reset();

  // An unset `col` becomes the collider on the same object.
  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;

  // The Player-carrying launcher test of a collision: the owner's object, or the object of the
  // body the owner belongs to, carries a Player.
  static bool LaunchedByPlayer(const Collider* launcher);

 private:
  void Spark(const Collision& collision);

  bool shake = false;
  int authoredDepth_ = 0;
  bool awoken_ = false;
};

}  // namespace sc
