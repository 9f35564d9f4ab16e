#include "app/platform/NullRenderDevice.h"

namespace sc::app {

void NullRenderDevice::Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) {
  ++frame_;
  drawCalls_ = frame.hasCamera ? 1 : 0;  // the sky
  instances_ = 0;
  for (const MeshBatch& b : frame.batches) {
    if (!b.mesh || b.instanceCount == 0) continue;
    cache_.Get(b.mesh, frame_, [&](MeshCache<Handle>::Entry& e, const Mesh& mesh) {
      ExtractMesh(mesh, scratch_);
      e.handle.indexCount = scratch_.indices.size();
    });
    ++drawCalls_;
    instances_ += b.instanceCount;
  }
  if (!frame.effects.empty()) ++drawCalls_;
  for (const UiCommand& c : ui.commands) drawCalls_ += c.indexCount > 0 ? 1 : 0;
  if (frame_ % 60 == 0) cache_.Evict(frame_, 300, [](MeshCache<Handle>::Entry&) {});
}

}  // namespace sc::app
