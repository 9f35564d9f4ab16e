#pragma once
// Cuts the mesh of a scene object in two along a world-space plane and turns the pieces into
// flying objects; MeshSlicer does the geometry. The victim keeps one piece (named "left side")
// and every other piece becomes a new object "right side" beside it (same parent, pose, scale,
// layer and material). Every piece gets a convex collider from its vertices and, where it has
// none, a rigid body pushed away from the cut at 10 N s. Each piece carries a Destructible: the
// victim's own (added if missing) and a copy of it on each new object, pointing at that
// object's mesh and sharing the victim's sound.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace sc {

class Destructible;
class MeshFilter;

class MeshCut {
 public:
  // The pieces' Destructibles, the victim's first; empty when there is nothing to cut (no
  // filter, no mesh, or degenerate geometry), in which case nothing changed.
  static std::vector<Ref<Destructible>> Cut(MeshFilter* victim, const Vector3& anchorPoint,
                                            const Vector3& normalDirection);
};

}  // namespace sc
