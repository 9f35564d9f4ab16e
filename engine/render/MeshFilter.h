#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a MeshCollider may use).
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace sc {

class MeshFilter : public Component {
  SC_OBJECT(MeshFilter, Component)

  MeshPtr mesh;

  static void Reflect(Reflector<MeshFilter>& r) { r.Field("mesh", &MeshFilter::mesh); }
};

}  // namespace sc
