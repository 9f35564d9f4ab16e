#pragma once
// Draws the mesh of the MeshFilter on its object, sub-mesh i with material i (the last
// material for sub-meshes beyond the list).
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace sc {

class MeshRenderer : public Renderer {
  SC_OBJECT(MeshRenderer, Renderer)

  // The filter's mesh, or null.
  MeshPtr mesh() const;
  Bounds localBounds() const override;
};

}  // namespace sc
