#pragma once
// Draws built frames with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has. Per frame:
// the sun's shadow map (every cascade in one depth texture), then the world into an offscreen
// target at the quality's resolution and sample count (resolved and stretched over the
// window), then the UI at the window's own resolution.
//
// Keeps one GPU copy of each mesh, re-uploaded only when its version changes and dropped when
// it has not been drawn for a while (sliced meshes come and go); textures are loaded by name
// on first use; instance, effect and UI buffers are reused from frame to frame.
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

  // The world's share of the window's pixels (0.5..1) and its MSAA samples (0: none; more
  // than the driver offers are capped).
  void resolution(float scale, int msaaSamples);
  // The widest texture the driver takes: the shadow map holds its cascades side by side.
  int maxTextureSize() const;

 private:
  GlRenderDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sc::app
