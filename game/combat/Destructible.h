#pragma once
// A mesh that breaks into pieces. Cut slices it recursively along random planes: each level
// cuts the current piece in two (or more, where a side falls apart) through one point, every
// piece flies off on a body of its own and is cut again one level less deep, and each piece is
// removed t - 1 seconds after its own last slicing. With depth 3 and t 3 a building becomes up
// to eight pieces (more where a cut leaves a side in several parts), gone 2 s after the break.
//
// Pieces are fragments: a Destructible that has taken part in a cut ignores Break from then on,
// so struck objects tumbling through the rubble do not multiply it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/MeshFilter.h"

namespace sc {

class Destructible : public Behaviour {
  SC_OBJECT(Destructible, Behaviour)

  // The mesh to slice (default: the object's own filter).
  Ref<MeshFilter> mesh_f;
  // Played when the break starts (default: the object's own source).
  Ref<AudioSource> sound;
  // When the break starts, before the first cut: the last moment to change what the pieces
  // are cut from (scene data).
  Event<> onBreak;

  static void Reflect(Reflector<Destructible>& r) {
    r.Field("mesh_f", &Destructible::mesh_f)
        .Field("sound", &Destructible::sound)
        .Field("onBreak", &Destructible::onBreak);
  }

  void Awake() override;

  // The routine that slices the mesh `depth` levels deep around `point` (the zero vector: the
  // centre of the renderer's bounds) and removes every piece t - 1 seconds after its own
  // slicing ends; start it on this Destructible. Depth below 1 only schedules the removal.
  Routine Cut(Vector3 point, int depth, float t);
  // Starts Cut on this Destructible and plays `sound`, once: a fragment or a Destructible that
  // is already breaking ignores it. False when ignored.
  bool Break(Vector3 point, int depth, float t);
  // A piece of a cut (or the object cut); Break ignores it.
  bool broken() const { return broken_; }
  // Makes this a piece of a cut: MeshCut marks every piece it makes, so nothing breaks a piece
  // apart while it waits for its turn in the cut.
  void MarkBroken() { broken_ = true; }

  // Adds a component of `original`'s run-time type to `destination`, copies every reflected
  // field of `original` into it (references unchanged) and returns it as a T, or null when the
  // added component is not a T.
  template <class T>
  static T* CopyComponent(const T& original, GameObject& destination) {
    Component* added = CopyComponentOf(original, destination);
    return dynamic_cast<T*>(added);
  }

 private:
  void FindDefaults();
  static Component* CopyComponentOf(const Component& original, GameObject& destination);

  bool broken_ = false;
};

}  // namespace sc
