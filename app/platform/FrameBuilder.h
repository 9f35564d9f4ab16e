#pragma once
// Builds a RenderFrame from the engine's render data: the main camera (whose pose the camera
// brain writes), the sun and sky settings, every enabled mesh renderer culled against the
// camera frustum and grouped into instanced batches by material and mesh (a body skinned on
// the GPU is a batch of its own, with its joint palette), the sun's shadow
// cascades with their casters grouped by mesh, and particles, lines and trails as
// camera-facing geometry. Geometry that is not finite or absurdly large (a broken transform,
// mesh or particle) is left out, with one warning naming its object. Plain CPU work with no GL,
// so it is measured on its own (benchmarks Render/Submit and Render/CityFrame).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/platform/RenderFrame.h"
#include "app/platform/ShadowFit.h"
#include "engine/render/GeometryUtility.h"

namespace sc {
class Camera;
class Material;
class Object;
class ParticleSystem;
}  // namespace sc

namespace sc::app {

class FrameBuilder {
 public:
  // Fills `frame` for a drawing surface of `width` x `height` pixels.
  void Build(RenderFrame& frame, int width, int height);

  // The camera matrices the renderer uses: +Z forward in view space (left-handed), OpenGL clip
  // space (-w..w on every axis).
  static FrameCamera MakeCamera(const Camera& camera, int width, int height);

  // Shadow cascades to fit (cascades 0: none). Default: two of 2048 texels over 80 m.
  const ShadowSettings& shadowSettings() const { return shadowSettings_; }
  void shadowSettings(const ShadowSettings& value) { shadowSettings_ = value; }

 private:
  struct Item {
    const Material* material;
    const Mesh* mesh;
    int subMesh;
    bool transparent;
    bool receiveShadows;
    bool worldMapped;  // the mesh has no UVs
    bool bakedUv;      // a static batch: projected textures are in its UVs already
    float depth;
    uint32_t object;                // into models_ and owners_
    uint32_t firstBone, boneCount;  // boneCount 0: rigid
  };
  struct Caster {
    const Mesh* mesh;
    Bounds bounds;
    uint32_t object;
    uint32_t firstBone, boneCount;
  };
  struct ShadowItem {
    int cascade;
    const Mesh* mesh;
    uint32_t object;
    uint32_t firstBone, boneCount;
  };
  void AddLights(RenderFrame& frame);
  // The static batches: each cell culled whole (its members' isVisible follow it).
  void AddStaticBatches(RenderFrame& frame, const FrustumPlanes& planes, bool shadows);
  void AddShadows(RenderFrame& frame);
  void AddEffects(RenderFrame& frame);
  void AddParticles(RenderFrame& frame, const ParticleSystem& system);
  void AddRibbon(RenderFrame& frame, const Object& owner, const std::vector<Vector3>& points,
                 const std::vector<float>& widths, const std::vector<Color>& colors);
  // Leaves out what `owner` draws; the first time for each object, one warning naming it.
  void Skip(const Object& owner, const char* why);
  BatchMaterial MakeBatchMaterial(const Item& item);

  ShadowSettings shadowSettings_;
  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  std::vector<Matrix4x4> models_;
  std::vector<std::shared_ptr<const Mesh>> owners_;  // parallel to models_
  std::vector<Caster> casters_;
  std::vector<ShadowItem> shadowItems_;
  std::unordered_map<std::string, int> textureIds_;
  std::vector<std::string> textureNames_;
  struct EffectSource {
    float depth;
    int kind;  // 0 particles, 1 line, 2 trail
    const void* source;
  };
  std::vector<EffectSource> effectSources_;
  std::vector<Vector3> points_;
  std::vector<float> widths_;
  std::vector<Color> colors_;
  std::unordered_set<uint64_t> reported_;  // objects already named by Skip
};

}  // namespace sc::app
