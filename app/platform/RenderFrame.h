#pragma once
// What one frame draws, built on the CPU (FrameBuilder, UiBuilder) and handed to a
// RenderDevice. Plain data: no GL and no engine objects beyond the mesh each batch points at,
// so building a frame can be measured without a window.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace sc {
class Mesh;
}

namespace sc::app {

struct FrameCamera {
  Matrix4x4 view;  // world -> camera, +Z forward (left-handed)
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 position;
  Vector3 right, up, forward;
  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // pixels
};

struct FrameLighting {
  Vector3 lightDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
  Color lightColor = Color::white();
  float lightIntensity = 1.f;
  Color ambientSky{0.5f, 0.55f, 0.6f, 1};
  Color ambientGround{0.25f, 0.23f, 0.2f, 1};
  Color skyTop{0.25f, 0.45f, 0.8f, 1};
  Color skyHorizon{0.7f, 0.8f, 0.9f, 1};
  Color skyBottom{0.35f, 0.35f, 0.35f, 1};
  bool fog = false;
  int fogMode = 0;  // 0 linear, 1 exponential, 2 exponential squared
  Color fogColor{0.7f, 0.8f, 0.9f, 1};
  float fogStart = 50.f, fogEnd = 300.f, fogDensity = 0.01f;
};

// One mesh instance: its world matrix and the material colour it is drawn with.
struct MeshInstance {
  Matrix4x4 model;
  Color color;
};

// Instances [firstInstance, firstInstance + instanceCount) of `mesh`'s sub-mesh `subMesh`.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  bool transparent = false;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  float sortDepth = 0;  // transparent batches draw far to near
};

// Camera-facing particle quads and line/trail ribbons, already in world space; uv (0..1) lets
// the shader round off particles; ribbons use uv.x < 0 to mean "no rounding".
struct EffectVertex {
  Vector3 position;
  Color32 color;
  float u = 0, v = 0;
};

struct RenderFrame {
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  bool hasCamera = false;
  FrameCamera camera;
  FrameLighting lighting;
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> batches;     // opaque first, then transparent far to near
  std::vector<EffectVertex> effects;  // triangles, 3 per face
  // Counters for the log and the benchmark.
  uint32_t renderersSeen = 0, renderersCulled = 0;
  void Clear() {
    hasCamera = false;
    instances.clear();
    batches.clear();
    effects.clear();
    renderersSeen = renderersCulled = 0;
  }
};

// The UI overlay: pixel-space triangles (origin top left) textured from the font atlas, whose
// top-left texels are solid white for untextured shapes.
struct UiVertex {
  float x, y;
  float u, v;
  Color32 color;
};

struct UiCommand {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // pixels, origin top left
};

struct UiFrame {
  int width = 0, height = 0;  // pixels
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace sc::app
