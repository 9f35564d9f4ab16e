#pragma once
// Draws built frames with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has. Keeps one
// GPU copy of each mesh, re-uploaded only when its version changes and dropped when it has
// not been drawn for a while (sliced meshes come and go); instance, effect and UI buffers are
// reused from frame to frame.
#include <memory>
#include <string>

#include "app/platform/RenderDevice.h"

namespace sc::app {

class GlRenderDevice : public RenderDevice {
 public:
  // Needs a current GL context. Null with the reason in `error` when the shaders do not build.
  static std::unique_ptr<GlRenderDevice> Create(std::string& error);
  ~GlRenderDevice() override;

  void Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) override;
  uint32_t drawCalls() const override;
  uint32_t meshUploads() const override;
  size_t cachedMeshes() const;

 private:
  GlRenderDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sc::app
