/*
 * Turns the live scene into a RenderFrame of flat lists: camera, lighting, instanced mesh batches,
 * shadow batches and effect triangles. Build fills camera and lighting first, because culling,
 * cascades and ribbons read them, then gathers visible items and shadow casters, sorts the items
 * into batches and hands over to AddShadows and AddEffects. An object number indexes both models_
 * and owners_, so the two must grow together. Items and casters carry raw mesh pointers, which
 * owners_ keeps alive while the frame is built.
 */
#include "app/platform/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "app/platform/Textures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/TrailRenderer.h"

namespace sc::app {
namespace {

constexpr float kDeg2Rad = 3.14159265358979f / 180.f;

// What a renderer without materials is drawn with.
const Material& DefaultMaterial() {
  static const Material m("Default", Color(0.8f, 0.8f, 0.8f, 1));
  return m;
}

// Decides both the draw order and whether a mesh casts a shadow. The margin below 1 lets an alpha
// with a small rounding error stay opaque.
bool IsTransparent(const Material& m) { return m.color.a < 0.999f || m.shader == "Transparent"; }

// Alpha is left as it is, since only the brightness should change.
Color Scale(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// How long a spark's streak is: the distance it moves in this many seconds.
constexpr float kSparkStreakSeconds = 0.045f;
// Casters further towards the sun than this from a cascade's box are left out, to keep depth
// precision for the rest.
constexpr float kMaxCasterReach = 400.f;
// Geometry larger than this (metres) comes from a broken transform or mesh, never from content;
// drawn, it smears garbage over the view and keeps a software rasteriser busy for seconds.
constexpr float kAbsurdSize = 1e5f;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Largest(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Why a renderer cannot be drawn, or null when it can.
const char* Undrawable(const Bounds& bounds, const Matrix4x4& model) {
  // Finiteness is tested before size because a comparison with NaN is false, so a NaN extent would
  // pass the size test below.
  for (float e : model.m)
    if (!std::isfinite(e)) return "its transform is not finite";
  if (!Finite(bounds.center) || !Finite(bounds.extents)) return "its bounds are not finite";
  // Extents are half sizes, hence the doubling.
  if (Largest(bounds.extents) * 2.f > kAbsurdSize) return "its bounds are absurdly large";
  return nullptr;
}

}  // namespace

// Warns once per object, since Build meets the same broken renderer again each frame. Index and
// generation together form the key, so another object under a reused index still gets its own
// warning.
void FrameBuilder::Skip(const Object& owner, const char* why) {
  const ObjectId id = owner.id();
  if (reported_.insert((static_cast<uint64_t>(id.index) << 32) | id.generation).second)
    Log::Warning("renderer: not drawing '" + owner.name() + "': " + why);
}

FrameCamera FrameBuilder::MakeCamera(const Camera& camera, int width, int height) {
  FrameCamera c;
  const Transform* t = camera.transform();
  c.position = t->position();
  c.orthographic = camera.orthographic;
  c.right = t->right();
  c.up = t->up();
  c.forward = t->forward();
  // The pose is taken with unit scale, so a scaled camera object does not stretch the picture.
  c.view = Matrix4x4::TRS(c.position, t->rotation(), Vector3::one()).inverse();

  // The rect is in fractions of the window, y counted from the bottom. For y = 0.5 and height 0.5
  // in a 600 pixel window, the viewport is 300 high and viewportY is 600 - 300 - 300 = 0, the
  // upper half.
  const Rect r = camera.rect;
  c.viewportX = static_cast<int>(std::lround(std::clamp(r.x, 0.f, 1.f) * width));
  // Width and height are at least one pixel, so the aspect ratio below cannot divide by zero.
  c.viewportWidth =
      std::max(1, static_cast<int>(std::lround(std::clamp(r.width, 0.f, 1.f) * width)));
  c.viewportHeight =
      std::max(1, static_cast<int>(std::lround(std::clamp(r.height, 0.f, 1.f) * height)));
  // Viewport rows are counted from the top like the UI's.
  c.viewportY =
      height - static_cast<int>(std::lround(std::clamp(r.y, 0.f, 1.f) * height)) - c.viewportHeight;

  // The far plane is kept beyond the near one because both projections divide by f - n.
  const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, n + 0.01f);
  c.nearClip = n;
  c.farClip = f;
  const float aspect = static_cast<float>(c.viewportWidth) / c.viewportHeight;
  Matrix4x4 p;
  if (camera.orthographic) {
    // Half the height of the view: a size of 5 with an aspect of 2 shows 10 units to either side
    // and 5 up and down.
    const float size = std::max(camera.orthographicSize, 1e-4f);
    p(0, 0) = 1.f / (size * aspect);
    p(1, 1) = 1.f / size;
    // Maps z = n to -1 and z = f to 1, the same depth range as the perspective branch.
    p(2, 2) = 2.f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
    p(3, 3) = 1;
  } else {
    // The field of view is vertical: 90 degrees give k = 1. The clamp keeps the tangent away from
    // 0 and infinity.
    const float k = 1.f / std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.5f * kDeg2Rad);
    p(0, 0) = k / aspect;
    p(1, 1) = k;
    // After the division by w, z = n lands on -1 and z = f on 1.
    p(2, 2) = (f + n) / (f - n);
    p(2, 3) = -2.f * f * n / (f - n);
    p(3, 2) = 1;  // w = z: the camera looks down +Z
  }
  c.projection = p;
  c.viewProjection = p * c.view;
  return c;
}

void FrameBuilder::AddLights(RenderFrame& frame) {
  FrameLighting& l = frame.lighting;
  if (Light* sun = RenderSettings::sun()) {
    l.lightDirection = sun->direction();
    l.lightColor = sun->color;
    l.lightIntensity = sun->intensity;
  } else {
    // Zero intensity also switches the shadows off, as Build requires a positive one.
    l.lightIntensity = 0;
  }
  // Ambient light comes from the sky: the scene's ambient colour leaning towards the sky's top
  // for surfaces facing up and towards its bottom for those facing down.
  const float ambient = RenderSettings::ambientIntensity();
  l.skyTop = RenderSettings::skyboxTop();
  l.skyHorizon = RenderSettings::skyboxHorizon();
  l.skyBottom = RenderSettings::skyboxBottom();
  // With a channel at 0.4 in the ambient colour and 0.8 in the sky's top, the mix is 0.4 + 0.35 *
  // 0.4 = 0.54, then scaled by the intensity. The ground side is dimmed by a further 0.7.
  l.ambientSky = Scale(Color::Lerp(RenderSettings::ambientLight(), l.skyTop, 0.35f), ambient);
  l.ambientGround =
      Scale(Color::Lerp(RenderSettings::ambientLight(), l.skyBottom, 0.35f), ambient * 0.7f);
  l.fog = RenderSettings::fog();
  l.fogColor = RenderSettings::fogColor();
  l.fogMode = static_cast<int>(RenderSettings::fogMode());
  l.fogStart = RenderSettings::fogStartDistance();
  l.fogEnd = RenderSettings::fogEndDistance();
  l.fogDensity = RenderSettings::fogDensity();
}

void FrameBuilder::Build(RenderFrame& frame, int width, int height) {
  // Cleared ahead of the early return, so a scene without a main camera does not leave the last
  // frame's lists behind.
  frame.Clear();
  Camera* camera = Camera::main();
  if (!camera || width <= 0 || height <= 0) return;
  frame.hasCamera = true;
  frame.camera = MakeCamera(*camera, width, height);
  frame.clearColor = camera->backgroundColor;
  AddLights(frame);
  // Has to follow AddLights: the ambient colours are already mixed from the scene's own sky, so
  // only the painted sky changes.
  if (camera->clearFlags == CameraClearFlags::SolidColor) {
    // A solid background: the sky pass paints the clear colour.
    frame.lighting.skyTop = frame.lighting.skyHorizon = frame.lighting.skyBottom =
        camera->backgroundColor;
  }
  const Light* sun = RenderSettings::sun();
  const bool shadows = shadowSettings_.cascades > 0 && sun && sun->shadows != LightShadows::None &&
                       frame.lighting.lightIntensity > 0;

  const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(frame.camera.viewProjection);
  const uint32_t mask = camera->cullingMask;
  const Vector3 eye = frame.camera.position, forward = frame.camera.forward;
  items_.clear();
  models_.clear();
  owners_.clear();
  casters_.clear();
  // Brings the cells up to date before IsBatched and AddStaticBatches rely on them; a renderer
  // must be drawn either alone or with its cell, not both.
  StaticBatching::Update();
  for (Renderer* r : RenderRegistry::renderers()) {
    if (StaticBatching::IsBatched(*r)) continue;  // drawn with its cell below
    MeshPtr mesh;
    const std::vector<Matrix4x4>* palette = nullptr;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      mesh = mr->mesh();
    } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      // With GPU skinning the bind pose mesh goes out together with the bone matrices; otherwise
      // the shared mesh is drawn like a rigid one, without a palette.
      if (sr->gpuSkinned()) {
        mesh = sr->bindPoseMesh;
        palette = &sr->palette();
      } else {
        mesh = sr->sharedMesh;
      }
    } else {
      continue;  // lines and trails are drawn as effects
    }
    if (!mesh || mesh->vertexCount() == 0) continue;
    ++frame.renderersSeen;
    GameObject* obj = r->gameObject();
    // The mask with 31 keeps the shift within the 32 bits. A layer the camera leaves out casts no
    // shadow either.
    if (!(mask & (1u << (obj->layer() & 31)))) {
      r->isVisible(false);
      ++frame.renderersCulled;
      continue;
    }
    const Matrix4x4 model = obj->transform()->localToWorldMatrix();
    const Bounds bounds = r->bounds();
    if (const char* why = Undrawable(bounds, model)) {
      Skip(*obj, why);
      r->isVisible(false);
      ++frame.renderersCulled;
      continue;
    }
    const bool visible = GeometryUtility::TestPlanesAABB(planes, bounds);
    r->isVisible(visible);
    if (!visible) ++frame.renderersCulled;
    // The first material alone decides whether the whole mesh casts, whatever its other sub-meshes
    // use.
    const Material* first = r->sharedMaterials.empty() || !r->sharedMaterials.front()
                                ? &DefaultMaterial()
                                : r->sharedMaterials.front().get();
    const bool casts = shadows && r->castShadows && !IsTransparent(*first);
    // A caster outside the view is kept, because its shadow may still fall into it. It counts as
    // culled all the same.
    if (!visible && !casts) continue;

    // From here to the owners_ push at the end of the loop there is no way out, which keeps
    // models_ and owners_ aligned.
    const uint32_t object = static_cast<uint32_t>(models_.size());
    models_.push_back(model);
    uint32_t firstBone = 0, boneCount = 0;
    if (palette) {
      // The palette is copied once per renderer; its sub-meshes and its shadow all refer to this
      // same range.
      firstBone = static_cast<uint32_t>(frame.bones.size());
      boneCount = static_cast<uint32_t>(palette->size());
      frame.bones.insert(frame.bones.end(), palette->begin(), palette->end());
    }
    if (casts) casters_.push_back(Caster{mesh.get(), bounds, object, firstBone, boneCount});
    if (visible) {
      // Distance along the view direction to the centre of the box, the key for ordering
      // transparent items.
      const float depth = Vector3::Dot(bounds.center - eye, forward);
      const int subMeshes = std::max(1, mesh->subMeshCount());
      const bool worldMapped = mesh->uv().empty();
      for (int s = 0; s < subMeshes; ++s) {
        const Material* m = &DefaultMaterial();
        if (!r->sharedMaterials.empty()) {
          // With fewer materials than sub-meshes the last one repeats: three sub-meshes and two
          // materials use 0, 1, 1. An empty slot gets the default material.
          const MaterialPtr& chosen =
              r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)];
          if (chosen) m = chosen.get();
        }
        items_.push_back(Item{m, mesh.get(), s, IsTransparent(*m), r->receiveShadows, worldMapped,
                              false, depth, object, firstBone, boneCount});
      }
    }
    // Moved only now, as `mesh` is used above. The mesh itself stays where it is, so the raw
    // pointers in items_ and casters_ remain valid.
    owners_.push_back(std::move(mesh));
  }
  AddStaticBatches(frame, planes, shadows);

  // Opaque: grouped by material, then mesh, so that each group is one instanced draw.
  // Transparent: far to near, one draw per run of the same material and mesh.
  std::vector<uint32_t>& order = order_;
  // Indices are sorted instead of the items, so the larger records stay in place and can be
  // compared by position.
  order.resize(items_.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.transparent) return x.depth > y.depth;
    // Comparing pointers gives no meaningful order, but it puts equal materials and meshes next to
    // each other, which is all that batching needs.
    if (x.material != y.material) return x.material < y.material;
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (x.subMesh != y.subMesh) return x.subMesh < y.subMesh;
    if (x.boneCount != y.boneCount) return x.boneCount < y.boneCount;
    if (x.firstBone != y.firstBone) return x.firstBone < y.firstBone;
    return x.receiveShadows < y.receiveShadows;
  });
  frame.instances.reserve(order.size());
  const Item* previous = nullptr;
  for (uint32_t index : order) {
    const Item& item = items_[index];
    // Skinned items never merge, since a batch has room for a single bone range. Transparent items
    // merge only when they are neighbours in depth order.
    const bool same =
        previous && previous->mesh == item.mesh && previous->subMesh == item.subMesh &&
        previous->transparent == item.transparent && previous->material == item.material &&
        previous->receiveShadows == item.receiveShadows && item.boneCount == 0 &&
        previous->boneCount == 0;
    if (!same) {
      MeshBatch b;
      b.mesh = owners_[item.object];
      b.subMesh = item.subMesh;
      b.firstBone = item.firstBone;
      b.boneCount = item.boneCount;
      b.transparent = item.transparent;
      // Instances are appended in draw order, so a batch's instances form one unbroken run
      // described by its first index and count.
      b.firstInstance = static_cast<uint32_t>(frame.instances.size());
      // Taken from the batch's first item, which for transparent items is the farthest.
      b.sortDepth = item.depth;
      b.material = MakeBatchMaterial(item);
      frame.batches.push_back(std::move(b));
    }
    // The colour travels with the instance, apart from the other material values, which are stored
    // once in the batch.
    frame.instances.push_back(MeshInstance{models_[item.object], item.material->color});
    ++frame.batches.back().instanceCount;
    previous = &item;
  }
  // Names are only appended in MakeBatchMaterial, so a differing length is enough to show that the
  // frame's copy is out of date. Otherwise copying the strings is spared.
  if (frame.textureNames.size() != textureNames_.size()) frame.textureNames = textureNames_;
  if (shadows) {
    frame.shadows.soft = sun->shadows == LightShadows::Soft;
    AddShadows(frame);
  }
  AddEffects(frame);
}

// Adds the merged meshes of the ready cells to the same lists as the single renderers. Their
// vertices need no further transform, so each is entered with the identity matrix. Has to run
// before the items are sorted.
void FrameBuilder::AddStaticBatches(RenderFrame& frame, const FrustumPlanes& planes, bool shadows) {
  const uint32_t mask = Camera::main()->cullingMask;
  const Vector3 eye = frame.camera.position, forward = frame.camera.forward;
  static const Matrix4x4 kIdentity = Matrix4x4::identity();
  for (const auto& cellPtr : StaticBatching::cells()) {
    const StaticCell& cell = *cellPtr;
    if (!cell.ready) continue;  // its members were drawn on their own
    frame.renderersSeen += static_cast<uint32_t>(cell.members.size());
    bool anyVisible = false;
    // The layer belongs to the cell, so one test covers its batches and its shadow mesh.
    if (mask & (1u << (cell.layer & 31))) {
      for (const StaticBatch& b : cell.batches) {
        if (!GeometryUtility::TestPlanesAABB(planes, b.bounds)) continue;
        anyVisible = true;
        const Material* m = b.material ? b.material.get() : &DefaultMaterial();
        const uint32_t object = static_cast<uint32_t>(models_.size());
        models_.push_back(kIdentity);
        owners_.push_back(b.mesh);
        // The two flags say that the mesh is not world mapped and that its texture coordinates are
        // baked; the zeros mean no bones.
        items_.push_back(Item{m, b.mesh.get(), 0, IsTransparent(*m), b.receiveShadows, false, true,
                              Vector3::Dot(b.bounds.center - eye, forward), object, 0, 0});
      }
      // Does not depend on `anyVisible`: a cell out of view can still throw a shadow into it.
      if (shadows && cell.shadowMesh) {
        const uint32_t object = static_cast<uint32_t>(models_.size());
        models_.push_back(kIdentity);
        owners_.push_back(cell.shadowMesh);
        casters_.push_back(Caster{cell.shadowMesh.get(), cell.shadowBounds, object, 0, 0});
      }
    }
    // Members are counted and marked as a whole: one visible batch makes every member of the cell
    // visible.
    if (!anyVisible) frame.renderersCulled += static_cast<uint32_t>(cell.members.size());
    for (Renderer* r : cell.members) r->isVisible(anyVisible);
  }
}

BatchMaterial FrameBuilder::MakeBatchMaterial(const Item& item) {
  const Material& m = *item.material;
  BatchMaterial b;
  if (!m.mainTexture.empty()) {
    // The offered id is the next free position and is used only if the name is new, so an id is
    // always the name's index in textureNames_.
    auto [it, added] =
        textureIds_.try_emplace(m.mainTexture, static_cast<int>(textureNames_.size()));
    if (added) textureNames_.push_back(m.mainTexture);
    b.texture = it->second;
  }
  // Baked coordinates win over the material's world size. Otherwise a size of 2 is used as it
  // stands, a mesh without texture coordinates falls back to 1, and the rest get 0.
  b.textureWorldSize = item.bakedUv             ? 0.f
                       : m.textureWorldSize > 0 ? m.textureWorldSize
                       : item.worldMapped       ? 1.f
                                                : 0.f;
  b.textureScale = m.mainTextureScale;
  b.smoothness = std::clamp(m.smoothness, 0.f, 1.f);
  b.emission = m.emissionColor;
  b.unlit = m.shader == "Unlit";
  b.receiveShadows = item.receiveShadows;
  return b;
}

// Fits the cascades, assigns casters to them, then sets each cascade's final depth range and
// batches the casters. The depth step must come after the assignment, because the casters found
// decide how far towards the sun a cascade has to reach.
void FrameBuilder::AddShadows(RenderFrame& frame) {
  FrameShadows& sh = frame.shadows;
  // The upper bound is the size of the cascade arrays. The lower one cannot bite through Build,
  // which asks for shadows only with at least one cascade.
  const int count = std::clamp(shadowSettings_.cascades, 1, kMaxShadowCascades);
  sh.cascadeCount = count;
  sh.mapSize = std::max(shadowSettings_.mapSize, 16);
  const auto splits = CascadeSplits(frame.camera, shadowSettings_);
  float splitNear = frame.camera.nearClip;
  std::array<float, kMaxShadowCascades> reach{};
  for (int c = 0; c < count; ++c) {
    // Each cascade starts where the one before it ended, so the slices join without a gap.
    sh.cascades[c] = FitCascade(frame.camera, frame.lighting.lightDirection, splitNear, splits[c],
                                sh.mapSize, c, count);
    splitNear = splits[c];
    // Tracks the smallest depth along the light that the cascade has to cover, starting from its
    // own near side.
    reach[c] = sh.cascades[c].zNear;
  }

  // A caster counts for a cascade when its box, seen along the light, overlaps the cascade's
  // square and is not wholly behind the far side (where nothing it could shade lies).
  shadowItems_.clear();
  // The first cascade's light view serves for all, so a caster's box is transformed once. This
  // relies on the cascades differing in placement and not in orientation.
  const Matrix4x4 lightView = sh.cascades[0].lightView;
  for (const Caster& caster : casters_) {
    const Bounds lb = detail::TransformBounds(caster.bounds, lightView);
    const Vector3 lo = lb.min(), hi = lb.max();
    bool any = false;
    for (int c = 0; c < count; ++c) {
      const ShadowCascade& cascade = sh.cascades[c];
      // A cascade centred on x = 10 with radius 20 covers -10 to 30, so a box from 31 to 33 is
      // left out of it.
      if (hi.x < cascade.centre.x - cascade.radius || lo.x > cascade.centre.x + cascade.radius ||
          hi.y < cascade.centre.y - cascade.radius || lo.y > cascade.centre.y + cascade.radius ||
          lo.z > cascade.zFar || hi.z < cascade.zNear - kMaxCasterReach)
        continue;
      // Pulls the near side out to this caster, so that it is not cut off although it stands
      // outside the fitted box.
      reach[c] = std::min(reach[c], lo.z);
      shadowItems_.push_back(
          ShadowItem{c, caster.mesh, caster.object, caster.firstBone, caster.boneCount});
      any = true;
    }
    // A caster lying in several cascades has an item in each, but is counted once.
    if (any) ++sh.casters;
  }
  for (int c = 0; c < count; ++c) {
    ShadowCascade& cascade = sh.cascades[c];
    // With zNear at 50 and a caster starting at 20, the near side becomes 19.5. One starting at
    // -500 but ending at -340 is kept, and the near side stops at 50 - 400 = -350.
    SetCascadeDepth(cascade, std::max(reach[c] - 0.5f, cascade.zNear - kMaxCasterReach),
                    cascade.zFar, c, count);
  }

  // The cascade comes first so that its batches follow one another; within it equal meshes sit
  // together and become one instanced draw.
  std::sort(shadowItems_.begin(), shadowItems_.end(), [](const ShadowItem& a, const ShadowItem& b) {
    if (a.cascade != b.cascade) return a.cascade < b.cascade;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.boneCount != b.boneCount) return a.boneCount < b.boneCount;
    return a.firstBone < b.firstBone;
  });
  sh.instances.reserve(shadowItems_.size());
  for (size_t i = 0; i < shadowItems_.size(); ++i) {
    const ShadowItem& item = shadowItems_[i];
    // A new batch starts at each change of cascade or mesh, and for each skinned caster, as that
    // needs bones of its own.
    if (i == 0 || item.cascade != shadowItems_[i - 1].cascade ||
        item.mesh != shadowItems_[i - 1].mesh || item.boneCount > 0 ||
        shadowItems_[i - 1].boneCount > 0) {
      ShadowBatch b;
      b.mesh = owners_[item.object];
      b.cascade = item.cascade;
      b.firstBone = item.firstBone;
      b.boneCount = item.boneCount;
      b.firstInstance = static_cast<uint32_t>(sh.instances.size());
      sh.batches.push_back(std::move(b));
    }
    sh.instances.push_back(models_[item.object]);
    ++sh.batches.back().instanceCount;
  }
}

// Expands a polyline into two triangles per segment, so 5 points give 4 * 6 = 24 vertices.
// `widths` and `colors` must be at least as long as `points`.
void FrameBuilder::AddRibbon(RenderFrame& frame, const Object& owner,
                             const std::vector<Vector3>& points, const std::vector<float>& widths,
                             const std::vector<Color>& colors) {
  if (points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i) {
    // All points are checked before the first vertex is written, so a bad one drops the whole
    // ribbon and not half of it.
    if (!Finite(points[i]) || !std::isfinite(widths[i]))
      return Skip(owner, "a point is not finite");
    if (Largest(points[i]) > kAbsurdSize || std::abs(widths[i]) > kAbsurdSize)
      return Skip(owner, "a point is absurdly far or wide");
  }
  const Vector3 eye = frame.camera.position;
  // An inner point takes its direction from both neighbours, which smooths the joint; the index
  // clamps make an end point use its single neighbour.
  auto side = [&](size_t i) {
    // Perpendicular to the segment direction and to the view ray: the strip faces the camera.
    Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
    Vector3 s = Vector3::Cross(along, eye - points[i]).normalized();
    return s * (widths[i] * 0.5f);
  };
  // The side vector is carried from one segment to the next, so neighbours share an edge and no
  // crack opens at a bend.
  Vector3 prevSide = side(0);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3 nextSide = side(i + 1);
    const Color32 c0(colors[i]), c1(colors[i + 1]);
    const Vector3 a0 = points[i] - prevSide, a1 = points[i] + prevSide;
    const Vector3 b0 = points[i + 1] - nextSide, b1 = points[i + 1] + nextSide;
    auto& e = frame.effects;
    e.push_back({a0, c0, -1, 0});
    e.push_back({a1, c0, -1, 0});
    e.push_back({b1, c1, -1, 0});
    e.push_back({a0, c0, -1, 0});
    e.push_back({b1, c1, -1, 0});
    e.push_back({b0, c1, -1, 0});
    prevSide = nextSide;
  }
}

// Writes one quad of two triangles per particle, facing the camera, or stretched along its motion
// for sparks.
void FrameBuilder::AddParticles(RenderFrame& frame, const ParticleSystem& ps) {
  const Vector3 right = frame.camera.right, up = frame.camera.up, eye = frame.camera.position;
  const SpriteRect rect = ParticleSpriteRect(ps.sprite);
  const float glow = ps.additive() ? 1.f : 0.f;
  const bool streak = ps.sprite == ParticleSprite::Spark;
  auto& e = frame.effects;
  bool skipped = false;
  for (const Particle& p : ps.particles()) {
    // A bad particle is left out alone and the rest still draw. Velocity matters only for sparks,
    // as nothing else reads it.
    if (!Finite(p.position) || !std::isfinite(p.size) || std::abs(p.size) > kAbsurdSize ||
        Largest(p.position) > kAbsurdSize || (streak && !Finite(p.velocity))) {
      skipped = true;
      continue;
    }
    const float h = p.size * 0.5f;
    Vector3 r = right * h, u = up * h;
    if (streak) {
      // Stretched along the motion as seen from the eye, the head leading.
      const Vector3 view = (eye - p.position).normalized();
      // Removes the part of the motion that goes towards or away from the eye, leaving what is
      // seen as movement.
      const Vector3 across = p.velocity - view * Vector3::Dot(p.velocity, view);
      const float speed = across.magnitude();
      // A spark at rest or flying straight at the eye has no direction to stretch along, so it
      // keeps the plain quad and the division is avoided.
      if (speed > 1e-3f) {
        const Vector3 axis = across / speed;
        // For size 0.2 and speed 10 the half length is 0.1 + 10 * 0.045 * 0.5 = 0.325, and the
        // half width 0.1 * 0.6 = 0.06.
        u = axis * (h + speed * kSparkStreakSeconds * 0.5f);
        r = Vector3::Cross(axis, view).normalized() * (h * 0.6f);
      }
    }
    const Color32 c(p.color);
    e.push_back({p.position - r - u, c, rect.u0, rect.v0, glow});
    e.push_back({p.position + r - u, c, rect.u1, rect.v0, glow});
    e.push_back({p.position + r + u, c, rect.u1, rect.v1, glow});
    e.push_back({p.position - r - u, c, rect.u0, rect.v0, glow});
    e.push_back({p.position + r + u, c, rect.u1, rect.v1, glow});
    e.push_back({p.position - r + u, c, rect.u0, rect.v1, glow});
  }
  // Reported after the loop, once for the system, however many particles were left out.
  if (skipped) Skip(*ps.gameObject(), "a particle is not finite or absurdly large");
}

void FrameBuilder::AddEffects(RenderFrame& frame) {
  // Emitters, lines and trails blend over each other far to near (within one, in its order).
  const Vector3 eye = frame.camera.position, forward = frame.camera.forward;
  auto depth = [&](const Vector3& p) { return Vector3::Dot(p - eye, forward); };
  // Sources with nothing to show are not collected. The trail code below depends on this, as it
  // reads the last recorded point without a check.
  effectSources_.clear();
  for (ParticleSystem* ps : RenderRegistry::particleSystems())
    if (ps->particleCount() > 0)
      effectSources_.push_back({depth(ps->transform()->position()), 0, ps});
  for (LineRenderer* line : RenderRegistry::lineRenderers())
    if (line->positionCount() >= 2)
      effectSources_.push_back({depth(line->bounds().center), 1, line});
  for (TrailRenderer* trail : RenderRegistry::trailRenderers())
    if (!trail->points().empty())
      effectSources_.push_back({depth(trail->transform()->position()), 2, trail});
  // Stable, so sources at equal depth keep the order they were gathered in (emitters, lines,
  // trails) and do not swap from frame to frame for the sort's sake.
  std::stable_sort(effectSources_.begin(), effectSources_.end(),
                   [](const EffectSource& a, const EffectSource& b) { return a.depth > b.depth; });

  for (const EffectSource& source : effectSources_) {
    // The number stored at collection decides the cast, so it must match the type of the pointer
    // stored beside it.
    if (source.kind == 0) {
      AddParticles(frame, *static_cast<const ParticleSystem*>(source.source));
    } else if (source.kind == 1) {
      const auto* line = static_cast<const LineRenderer*>(source.source);
      const int n = line->positionCount();
      points_.clear();
      widths_.clear();
      colors_.clear();
      // A loop visits its first point again at the end: with 4 points the indices run 0, 1, 2, 3,
      // 0. Width and colour still run from start to end over the whole round.
      const int count = line->loop ? n + 1 : n;
      for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.f;
        points_.push_back(line->GetWorldPosition(i % n));
        widths_.push_back(line->startWidth + (line->endWidth - line->startWidth) * t);
        colors_.push_back(Color::Lerp(line->startColor, line->endColor, t));
      }
      AddRibbon(frame, *line->gameObject(), points_, widths_, colors_);
    } else {
      const auto* trail = static_cast<const TrailRenderer*>(source.source);
      const auto& recorded = trail->points();
      points_.clear();
      widths_.clear();
      colors_.clear();
      for (const TrailPoint& p : recorded) points_.push_back(p.position);
      const Vector3 head = trail->transform()->position();
      // Joins the trail to where the object is now. A head within 0.0001 of the last point is not
      // added, as so short a segment would give no usable direction.
      if ((head - points_.back()).sqrMagnitude() > 1e-8f) points_.push_back(head);
      const size_t count = points_.size();
      for (size_t i = 0; i < count; ++i) {
        // 0 at the oldest point, 1 at the object.
        const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 1.f;
        // The points run from oldest to newest, so the blend goes from the end values to the start
        // values, the reverse of a line's.
        widths_.push_back(trail->endWidth + (trail->startWidth - trail->endWidth) * t);
        colors_.push_back(Color::Lerp(trail->endColor, trail->startColor, t));
      }
      AddRibbon(frame, *trail->gameObject(), points_, widths_, colors_);
    }
  }
}

}  // namespace sc::app
