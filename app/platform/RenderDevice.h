#pragma once
// Where a built frame goes: the GL device on the desktop, a null device for benchmarks.
#include <cstdint>

#include "app/platform/RenderFrame.h"

namespace sc::app {

class FontAtlas;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Draws the world, then the UI on top. `atlas` may be null when there is no UI text.
  virtual void Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) = 0;
  // Draw calls issued by the last Draw (meshes, effects, UI).
  virtual uint32_t drawCalls() const = 0;
  // Meshes (re)uploaded since the device was made.
  virtual uint32_t meshUploads() const = 0;
};

}  // namespace sc::app
