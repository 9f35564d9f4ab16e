#pragma once
// Static batching: mesh renderers that have kept still for settleFrames() frames are merged,
// per square cell of the ground (and per layer), into meshes already in world space, one per
// material, plus one shadow-casting mesh per cell. A city of individually shaped buildings
// then draws in a few calls per cell instead of one per building, and cells are culled whole.
//
// Update() (the app's frame builder calls it once per frame, before drawing) keeps the batches
// true to the scene: a member that moves, gets another mesh or a changed one (slicing edits
// meshes in place), other materials, a transparent material, another layer or other shadow
// flags leaves its batch and is drawn on its own from then on; one disabled or destroyed simply
// leaves. Either way its cell is merged again without it; until then (a few cells are merged
// per frame, see mergesPerFrame) the cell is not ready and its members are drawn on their own,
// so what is drawn always matches the scene.
//
// Box-projected textures (a material's textureWorldSize, or a mesh without UVs) are baked into
// the merged mesh's UVs as the mesh shader would project them, so a batch is drawn with UVs.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace sc {

class Mesh;
class Renderer;

struct StaticBatch {
  std::shared_ptr<Mesh> mesh;  // world space, one sub-mesh, UVs baked
  MaterialPtr material;        // null: the renderer had no material (the default look)
  bool receiveShadows = true;
  Bounds bounds;  // world
};

struct StaticCell {
  int layer = 0;
  std::vector<StaticBatch> batches;
  std::shared_ptr<Mesh> shadowMesh;  // the members that cast shadows; null when none do
  Bounds shadowBounds;
  // The renderers merged here (for their isVisible flags); valid until the next Update.
  std::vector<Renderer*> members;
  // False while the cell waits to be merged again: its batches are stale then, and its
  // members are drawn on their own (IsBatched says false).
  bool ready = false;
};

class StaticBatching {
 public:
  // Off: every batch is dropped at the next Update and nothing joins.
  static bool enabled();
  static void enabled(bool value);
  // Metres per side of a cell (at least 1); changing it merges everything again.
  static float cellSize();
  static void cellSize(float value);
  // Frames a renderer must keep still before it joins (at least 1).
  static int settleFrames();
  static void settleFrames(int value);
  // Cells merged in one Update at most (at least 1): merging costs milliseconds per cell, so
  // a whole city settling at once, or many buildings struck at once, is spread over frames.
  static int mergesPerFrame();
  static void mergesPerFrame(int value);
  // Meshes with more vertices than this are drawn on their own (merging them saves nothing).
  static int maxMemberVertices();
  static void maxMemberVertices(int value);

  static void Update();
  static const std::vector<std::unique_ptr<StaticCell>>& cells();
  // Whether `r` is drawn as part of a ready cell (and not on its own).
  static bool IsBatched(const Renderer& r);

  // Cells merged since the start (for tests and the benchmark).
  static uint64_t rebuilds();

 private:
  friend class Renderer;
  friend class RenderRegistry;
  static void Forget(Renderer& r);  // disabled or destroyed
};

}  // namespace sc
