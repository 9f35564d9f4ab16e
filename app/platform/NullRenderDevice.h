#pragma once
// A device that draws nothing but does the CPU side a GL device does per frame: it walks the
// batches, keeps the same mesh cache (so uploads happen exactly when a GL device would do
// them) and counts the draw calls. For benchmarks and tests without a window.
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
  // Instances drawn by the last Draw.
  uint32_t instancesDrawn() const { return instances_; }

 private:
  struct Handle {
    size_t indexCount = 0;
  };
  MeshCache<Handle> cache_;
  MeshData scratch_;
  uint64_t frame_ = 0;
  uint32_t drawCalls_ = 0, instances_ = 0;
};

}  // namespace sc::app
