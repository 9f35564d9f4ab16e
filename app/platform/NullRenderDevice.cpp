/*
 * Counts a frame's draw calls, instances and triangles; each mesh passes through Get, which
 * extracts it only when the cache asks for an upload.
 */
#include "app/platform/NullRenderDevice.h"

namespace sc::app {

NullRenderDevice::Handle& NullRenderDevice::Get(const std::shared_ptr<const Mesh>& mesh) {
  return cache_
      .Get(mesh, frame_,
           [&](MeshCache<Handle>::Entry& e, const Mesh& m) {
             ExtractMesh(m, scratch_);
             e.handle.subMeshIndices = scratch_.subMeshCount;
             e.handle.indices = static_cast<uint32_t>(scratch_.indices.size());
           })
      .handle;
}

void NullRenderDevice::Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) {
  // Advanced first, so Get stamps meshes with this frame's number and Evict measures their age
  // from it.
  ++frame_;
  drawCalls_ = frame.hasCamera ? 1 : 0;  // the sky
  instances_ = 0;
  triangles_ = shadowTriangles_ = 0;
  for (const ShadowBatch& b : frame.shadows.batches) {
    if (!b.mesh || b.instanceCount == 0) continue;
    shadowTriangles_ += uint64_t{Get(b.mesh).indices / 3} * b.instanceCount;
    ++drawCalls_;
  }
  for (const MeshBatch& b : frame.batches) {
    if (!b.mesh || b.instanceCount == 0) continue;
    const Handle& h = Get(b.mesh);
    // An invalid sub-mesh adds no triangles but still counts as a draw call.
    if (b.subMesh >= 0 && static_cast<size_t>(b.subMesh) < h.subMeshIndices.size())
      triangles_ += uint64_t{h.subMeshIndices[b.subMesh] / 3} * b.instanceCount;
    ++drawCalls_;
    instances_ += b.instanceCount;
  }
  if (!frame.effects.empty()) {
    ++drawCalls_;
    triangles_ += frame.effects.size() / 3;
  }
  for (const UiCommand& c : ui.commands) drawCalls_ += c.indexCount > 0 ? 1 : 0;
  // Every 60th frame, drops meshes unused for more than 300 frames. The release does nothing
  // because a Handle holds only counts.
  if (frame_ % 60 == 0) cache_.Evict(frame_, 300, [](MeshCache<Handle>::Entry&) {});
}

}  // namespace sc::app
