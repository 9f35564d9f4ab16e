#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace sc {

// A mesh drawn as a character's body. No skinning: the app draws the mesh rigidly under the
// object's transform.
class SkinnedMeshRenderer : public Renderer {
  SC_OBJECT(SkinnedMeshRenderer, Renderer)

  MeshPtr sharedMesh;

  static void Reflect(Reflector<SkinnedMeshRenderer>& r) {
    r.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
  }

  Bounds localBounds() const override;
};

}  // namespace sc
