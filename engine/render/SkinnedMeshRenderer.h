#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skinning.h"

namespace sc {

// A character's body. The app draws `sharedMesh` under the object's transform. With a
// bind-pose mesh (bone weights and bind poses) and bones, each frame after the animators have
// posed the bones the renderer works out the joint palette. Skinned on the CPU (the default,
// and what a run without a window does), it moves the bind-pose mesh's vertices into a mesh of
// its own and makes that `sharedMesh`, again only when a bone moved relative to it. Skinned on
// the GPU (skinOnGpu, set by a renderer that can), the bind-pose mesh is drawn with the
// palette and only the bounds are worked out here. Without weights or bones `sharedMesh` is
// drawn rigidly.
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

  // The most bones the GPU path takes (the shader's palette size); a body with more is skinned
  // on the CPU.
  static constexpr int kMaxGpuBones = 48;
  // For the whole process: skin on the GPU wherever the body allows. Set by the app once its
  // renderer is up; off by default.
  static bool skinOnGpu();
  static void skinOnGpu(bool value);
  // The last UpdateSkin left skinning to the GPU: draw bindPoseMesh with palette().
  bool gpuSkinned() const { return gpuSkinned_; }

 private:
  MeshPtr skinned_;  // this renderer's own; a copied renderer makes its own on first skin
  std::vector<Matrix4x4> boneToWorld_, palette_, lastPalette_;
  std::vector<Vector3> positions_, normals_;
  // For the GPU path: the boxes of the bind-pose mesh they were found for, and the bounds of
  // the current pose.
  SkinBoxes boxes_;
  const Mesh* boxesFor_ = nullptr;
  uint64_t boxesVersion_ = 0;
  Bounds gpuBounds_;
  bool gpuSkinned_ = false;
};

}  // namespace sc
