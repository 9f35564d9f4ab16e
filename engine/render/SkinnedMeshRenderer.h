#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace sc {

// A character's body. The app draws `sharedMesh` under the object's transform. With a
// bind-pose mesh (bone weights and bind poses) and bones, each frame after the animators have
// posed the bones the renderer skins the bind-pose mesh on the CPU into a mesh of its own and
// makes that `sharedMesh`; it skins again only when a bone moved relative to it. Without them
// `sharedMesh` is drawn rigidly.
class SkinnedMeshRenderer : public Renderer {
  SC_OBJECT(SkinnedMeshRenderer, Renderer)

  MeshPtr sharedMesh;
  MeshPtr bindPoseMesh;
  // The bone of each bind pose, in the order the mesh's bone weights index.
  std::vector<Ref<Transform>> bones;

  SkinnedMeshRenderer() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<SkinnedMeshRenderer>& r) {
    r.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bindPoseMesh", &SkinnedMeshRenderer::bindPoseMesh)
        .Field("bones", &SkinnedMeshRenderer::bones);
  }

  Bounds localBounds() const override;
  void LateUpdate() override { UpdateSkin(); }

  // Skins now (what the frame pass does after the animators).
  void UpdateSkin();
  // The matrices of the last skinning (ComputeSkinPalette), for a GPU path.
  const std::vector<Matrix4x4>& palette() const { return palette_; }

 private:
  MeshPtr skinned_;  // this renderer's own; a copied renderer makes its own on first skin
  std::vector<Matrix4x4> boneToWorld_, palette_, lastPalette_;
  std::vector<Vector3> positions_, normals_;
};

}  // namespace sc
