#pragma once
// Builds a RenderFrame from the engine's render data: the main camera (whose pose the camera
// brain writes), the sun and sky settings, every enabled mesh renderer culled against the
// camera frustum and grouped into instanced batches by material and mesh, and particles,
// lines and trails as camera-facing geometry. Plain CPU work with no GL, so it is measured on
// its own (benchmark Render/Submit).
#include <cstdint>
#include <vector>

#include "app/platform/RenderFrame.h"

namespace sc {
class Camera;
class Material;
}  // namespace sc

namespace sc::app {

class FrameBuilder {
 public:
  // Fills `frame` for a drawing surface of `width` x `height` pixels.
  void Build(RenderFrame& frame, int width, int height);

  // The camera matrices the renderer uses: +Z forward in view space (left-handed), OpenGL clip
  // space (-w..w on every axis).
  static FrameCamera MakeCamera(const Camera& camera, int width, int height);

 private:
  struct Item {
    const Material* material;
    const Mesh* mesh;
    int subMesh;
    bool transparent;
    float depth;
    uint32_t instance;  // into scratch_
  };
  void AddLights(RenderFrame& frame);
  void AddEffects(RenderFrame& frame);
  void AddRibbon(RenderFrame& frame, const std::vector<Vector3>& points,
                 const std::vector<float>& widths, const std::vector<Color>& colors);

  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  std::vector<MeshInstance> scratch_;
  std::vector<std::shared_ptr<const Mesh>> meshes_;  // owners, parallel to items_
  std::vector<Vector3> points_;
  std::vector<float> widths_;
  std::vector<Color> colors_;
};

}  // namespace sc::app
