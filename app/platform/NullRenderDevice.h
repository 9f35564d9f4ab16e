#pragma once
// A device that draws nothing but does the CPU side a GL device does per frame: it walks the
// batches and shadow batches, keeps the same mesh cache (so uploads happen exactly when a GL
// device would do them) and counts the draw calls and triangles. For benchmarks and tests
// without a window.
#include <vector>

#include "app/platform/MeshCache.h"
#include "app/platform/RenderDevice.h"

namespace sc::app {

class NullRenderDevice : public RenderDevice {
 public:
  void Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) override;
  uint32_t drawCalls() const override { return drawCalls_; }
  uint32_t meshUploads() const override { return cache_.uploads(); }
  size_t cachedMeshes() const { return cache_.size(); }
  // Instances drawn by the last Draw in the camera's view (shadow passes not counted).
  uint32_t instancesDrawn() const { return instances_; }
  // Triangles the last Draw sent: the camera's view, and the shadow map's cascades.
  uint64_t triangles() const { return triangles_; }
  uint64_t shadowTriangles() const { return shadowTriangles_; }

 private:
  struct Handle {
    std::vector<uint32_t> subMeshIndices;
    uint32_t indices = 0;
  };
  Handle& Get(const std::shared_ptr<const Mesh>& mesh);
  MeshCache<Handle> cache_;
  MeshData scratch_;
  uint64_t frame_ = 0;
  uint32_t drawCalls_ = 0, instances_ = 0;
  uint64_t triangles_ = 0, shadowTriangles_ = 0;
};

}  // namespace sc::app
