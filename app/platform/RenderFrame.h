#pragma once
// What one frame draws, built on the CPU (FrameBuilder, UiBuilder) and handed to a
// RenderDevice. Plain data: no GL and no engine objects beyond the mesh each batch points at,
// so building a frame can be measured without a window.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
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
  float nearClip = 0.3f, farClip = 1000.f;
  bool orthographic = false;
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

// How a batch's surface is shaded: everything of its material but the colour, which is per
// instance.
struct BatchMaterial {
  int texture = -1;  // into RenderFrame::textureNames; -1: untextured
  // Above 0: the texture is projected onto the object's box, one repeat per this many metres;
  // 0: the mesh's UVs.
  float textureWorldSize = 0;
  Vector2 textureScale{1, 1};
  float smoothness = 0.2f;
  Color emission = Color::black();
  bool unlit = false;
  bool receiveShadows = true;
};

// Instances [firstInstance, firstInstance + instanceCount) of `mesh`'s sub-mesh `subMesh`.
// A batch skinned on the GPU (boneCount > 0) is one instance of a bind-pose mesh whose
// vertices the shader moves by RenderFrame::bones [firstBone, firstBone + boneCount)
// (BlendSkinMatrix), before the instance's model matrix.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  bool transparent = false;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  uint32_t firstBone = 0, boneCount = 0;
  float sortDepth = 0;  // transparent batches draw far to near
  BatchMaterial material;
};

inline constexpr int kMaxShadowCascades = 3;

// One square of the sun's shadow map: an orthographic box along the light around a slice of
// the camera's view. The shadow map holds the cascades side by side, cascade i in the i-th
// square from the left.
struct ShadowCascade {
  Matrix4x4 lightView;                // world -> light space: +Z along the light, no translation
  Matrix4x4 viewProjection;           // world -> the cascade's clip space (-1..1 on every axis)
  Matrix4x4 sampling;                 // world -> (u, v) in the whole shadow map and depth, all 0..1
  Vector2 centre;                     // light-space x, y of the box's middle, on the texel grid
  float radius = 0;                   // half the box's side, metres
  float zNear = 0, zFar = 0;          // light-space depth range, metres
  float splitNear = 0, splitFar = 0;  // camera view depths it shades
  float texelSize = 0;                // metres per shadow texel
};

// The depth-only draws that fill one cascade's square.
struct ShadowBatch {
  std::shared_ptr<const Mesh> mesh;
  int cascade = 0;
  uint32_t firstInstance = 0;  // into FrameShadows::instances
  uint32_t instanceCount = 0;
  uint32_t firstBone = 0, boneCount = 0;  // as in MeshBatch
};

struct FrameShadows {
  int cascadeCount = 0;  // 0: no shadows this frame
  int mapSize = 0;       // texels per side of each cascade's square
  bool soft = true;      // filtered edges (else one hardware-filtered tap)
  std::array<ShadowCascade, kMaxShadowCascades> cascades;
  std::vector<Matrix4x4> instances;
  std::vector<ShadowBatch> batches;  // by cascade, then mesh
  uint32_t casters = 0;              // renderers drawn into at least one cascade
  void Clear() {
    cascadeCount = 0;
    instances.clear();
    batches.clear();
    casters = 0;
  }
};

// Camera-facing particle quads and line/trail ribbons, already in world space. Particles
// carry their sprite's place in the particle atlas as uv; ribbons use u < 0 to mean "solid".
// glow 0 blends by alpha, 1 adds light (values between mix the two).
struct EffectVertex {
  Vector3 position;
  Color32 color;
  float u = 0, v = 0;
  float glow = 0;
};

struct RenderFrame {
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  bool hasCamera = false;
  FrameCamera camera;
  FrameLighting lighting;
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> batches;     // opaque first, then transparent far to near
  std::vector<EffectVertex> effects;  // triangles, 3 per face, far to near by emitter
  FrameShadows shadows;
  // The joint palettes of the bodies skinned on the GPU, one run of matrices per body (mesh
  // space to mesh space), shared by its view and shadow batches.
  std::vector<Matrix4x4> bones;
  // Texture names the batches refer to by index. Kept across frames (an index keeps its name),
  // growing as new textures appear.
  std::vector<std::string> textureNames;
  // Counters for the log and the benchmark.
  uint32_t renderersSeen = 0, renderersCulled = 0;
  void Clear() {
    hasCamera = false;
    instances.clear();
    batches.clear();
    effects.clear();
    shadows.Clear();
    bones.clear();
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
