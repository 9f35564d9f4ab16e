#pragma once
// The blade chair's spinning blades: a trigger volume that cuts what drives into it in two along
// a horizontal plane through the point of the body nearest the blades.
//
// Only strikeable bodies (those carrying an impact record, Effects) are cut:
//   - a traffic car: a copy of its body's look is cut and the car goes back to its pool; it
//     scores as an enemy kill when the car is a body of a shape-shifting enemy, else as traffic;
//   - a pedestrian: its pose is baked into a plain mesh that is cut; an enemy kill;
//   - a building (it carries an enabled Destructible): struck, so that it breaks the way
//     buildings break and scores when its damage manager dies;
//   - any other body with a mesh (props, parked cars): the object that is to take the strike
//     (ReSpawner: a stand-in for a respawning prop) is cut and leaves the chain reactions;
//     no score.
// Everything else passes through untouched, the chair's own body and the pieces included:
// every piece falls on a convex collider of its own and is removed 3 s after the cut.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace sc {

class ChairBlade : public Behaviour {
  SC_OBJECT(ChairBlade, Behaviour)

  // A plain mesh object that carries the baked pose of a cut pedestrian (a new plain object
  // when unset).
  Ref<MeshRenderer> dummy;
  // The cutting sound (default: the source on the same object); its own clip plays once a cut.
  Ref<AudioSource> _sound;
  // Seconds a piece lasts after its cut.
  float pieceLifetime = 3.f;

  static void Reflect(Reflector<ChairBlade>& r) {
    r.Field("dummy", &ChairBlade::dummy)
        .Field("_sound", &ChairBlade::_sound)
        .Field("pieceLifetime", &ChairBlade::pieceLifetime);
  }

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  // Cuts `r`'s mesh by the horizontal plane through `point` (world space). The pieces, `r`'s
  // object first, each get a convex collider and a body and are removed pieceLifetime seconds
  // later. Empty (nothing changed, no sound) when `r` has no mesh to cut.
  std::vector<GameObject*> Slice(MeshRenderer* r, Vector3 point);

  // Cuts made so far (tests, the summary of a run).
  int cuts() const { return cuts_; }

 private:
  int cuts_ = 0;
};

// The pieces of a blade's cut carry this: the blades never cut them again, so a piece that
// falls back into the blades cannot multiply.
class BladePiece : public Behaviour {
  SC_OBJECT(BladePiece, Behaviour)
};

}  // namespace sc
