#include "app/platform/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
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
#include "engine/render/TrailRenderer.h"

namespace sc::app {
namespace {

constexpr float kDeg2Rad = 3.14159265358979f / 180.f;

// What a renderer without materials is drawn with.
const Material& DefaultMaterial() {
  static const Material m("Default", Color(0.8f, 0.8f, 0.8f, 1));
  return m;
}

bool IsTransparent(const Material& m) { return m.color.a < 0.999f || m.shader == "Transparent"; }

Color Scale(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

FrameCamera FrameBuilder::MakeCamera(const Camera& camera, int width, int height) {
  FrameCamera c;
  const Transform* t = camera.transform();
  c.position = t->position();
  c.right = t->right();
  c.up = t->up();
  c.forward = t->forward();
  c.view = Matrix4x4::TRS(c.position, t->rotation(), Vector3::one()).inverse();

  const Rect r = camera.rect;
  c.viewportX = static_cast<int>(std::lround(std::clamp(r.x, 0.f, 1.f) * width));
  c.viewportWidth =
      std::max(1, static_cast<int>(std::lround(std::clamp(r.width, 0.f, 1.f) * width)));
  c.viewportHeight =
      std::max(1, static_cast<int>(std::lround(std::clamp(r.height, 0.f, 1.f) * height)));
  // Viewport rows are counted from the top like the UI's.
  c.viewportY =
      height - static_cast<int>(std::lround(std::clamp(r.y, 0.f, 1.f) * height)) - c.viewportHeight;

  const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, n + 0.01f);
  const float aspect = static_cast<float>(c.viewportWidth) / c.viewportHeight;
  Matrix4x4 p;
  if (camera.orthographic) {
    const float size = std::max(camera.orthographicSize, 1e-4f);
    p(0, 0) = 1.f / (size * aspect);
    p(1, 1) = 1.f / size;
    p(2, 2) = 2.f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
    p(3, 3) = 1;
  } else {
    const float k = 1.f / std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.5f * kDeg2Rad);
    p(0, 0) = k / aspect;
    p(1, 1) = k;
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
    l.lightIntensity = 0;
  }
  // Ambient light comes from the sky: the scene's ambient colour leaning towards the sky's top
  // for surfaces facing up and towards its bottom for those facing down.
  const float ambient = RenderSettings::ambientIntensity();
  l.skyTop = RenderSettings::skyboxTop();
  l.skyHorizon = RenderSettings::skyboxHorizon();
  l.skyBottom = RenderSettings::skyboxBottom();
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
  frame.Clear();
  Camera* camera = Camera::main();
  if (!camera || width <= 0 || height <= 0) return;
  frame.hasCamera = true;
  frame.camera = MakeCamera(*camera, width, height);
  frame.clearColor = camera->backgroundColor;
  AddLights(frame);
  if (camera->clearFlags == CameraClearFlags::SolidColor) {
    // A solid background: the sky pass paints the clear colour.
    frame.lighting.skyTop = frame.lighting.skyHorizon = frame.lighting.skyBottom =
        camera->backgroundColor;
  }

  const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(frame.camera.viewProjection);
  const uint32_t mask = camera->cullingMask;
  const Vector3 eye = frame.camera.position, forward = frame.camera.forward;
  items_.clear();
  scratch_.clear();
  meshes_.clear();
  for (Renderer* r : RenderRegistry::renderers()) {
    const MeshPtr* mesh = nullptr;
    MeshPtr filterMesh;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      filterMesh = mr->mesh();
      mesh = &filterMesh;
    } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      mesh = &sr->sharedMesh;
    } else {
      continue;  // lines and trails are drawn as effects
    }
    if (!*mesh || (*mesh)->vertexCount() == 0) continue;
    ++frame.renderersSeen;
    GameObject* obj = r->gameObject();
    if (!(mask & (1u << (obj->layer() & 31)))) {
      r->isVisible(false);
      ++frame.renderersCulled;
      continue;
    }
    const Bounds bounds = r->bounds();
    const bool visible = GeometryUtility::TestPlanesAABB(planes, bounds);
    r->isVisible(visible);
    if (!visible) {
      ++frame.renderersCulled;
      continue;
    }
    const Matrix4x4 model = obj->transform()->localToWorldMatrix();
    const float depth = Vector3::Dot(bounds.center - eye, forward);
    const int subMeshes = std::max(1, (*mesh)->subMeshCount());
    for (int s = 0; s < subMeshes; ++s) {
      const Material* m = &DefaultMaterial();
      if (!r->sharedMaterials.empty()) {
        const MaterialPtr& chosen =
            r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)];
        if (chosen) m = chosen.get();
      }
      Color color = m->color;
      color.r += m->emissionColor.r;
      color.g += m->emissionColor.g;
      color.b += m->emissionColor.b;
      items_.push_back(Item{m, mesh->get(), s, IsTransparent(*m), depth,
                            static_cast<uint32_t>(scratch_.size())});
      scratch_.push_back(MeshInstance{model, color});
      meshes_.push_back(*mesh);
    }
  }

  // Opaque: grouped by material, then mesh, so that each group is one instanced draw.
  // Transparent: far to near, one draw per run of the same material and mesh.
  std::vector<uint32_t>& order = order_;
  order.resize(items_.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.transparent) return x.depth > y.depth;
    if (x.material != y.material) return x.material < y.material;
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    return x.subMesh < y.subMesh;
  });
  frame.instances.reserve(order.size());
  for (uint32_t index : order) {
    const Item& item = items_[index];
    MeshBatch* last = frame.batches.empty() ? nullptr : &frame.batches.back();
    const bool same = last && last->mesh.get() == item.mesh && last->subMesh == item.subMesh &&
                      last->transparent == item.transparent &&
                      items_[order[frame.instances.size() - 1]].material == item.material;
    if (!same) {
      MeshBatch b;
      b.mesh = meshes_[index];
      b.subMesh = item.subMesh;
      b.transparent = item.transparent;
      b.firstInstance = static_cast<uint32_t>(frame.instances.size());
      b.sortDepth = item.depth;
      frame.batches.push_back(std::move(b));
      last = &frame.batches.back();
    }
    frame.instances.push_back(scratch_[item.instance]);
    ++last->instanceCount;
  }
  AddEffects(frame);
}

void FrameBuilder::AddRibbon(RenderFrame& frame, const std::vector<Vector3>& points,
                             const std::vector<float>& widths, const std::vector<Color>& colors) {
  if (points.size() < 2) return;
  const Vector3 eye = frame.camera.position;
  auto side = [&](size_t i) {
    // Perpendicular to the segment direction and to the view ray: the strip faces the camera.
    Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
    Vector3 s = Vector3::Cross(along, eye - points[i]).normalized();
    return s * (widths[i] * 0.5f);
  };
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

void FrameBuilder::AddEffects(RenderFrame& frame) {
  const Vector3 right = frame.camera.right, up = frame.camera.up;
  for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
    for (const Particle& p : ps->particles()) {
      const float h = p.size * 0.5f;
      const Vector3 r = right * h, u = up * h;
      const Color32 c(p.color);
      auto& e = frame.effects;
      e.push_back({p.position - r - u, c, 0, 0});
      e.push_back({p.position + r - u, c, 1, 0});
      e.push_back({p.position + r + u, c, 1, 1});
      e.push_back({p.position - r - u, c, 0, 0});
      e.push_back({p.position + r + u, c, 1, 1});
      e.push_back({p.position - r + u, c, 0, 1});
    }
  }
  for (LineRenderer* line : RenderRegistry::lineRenderers()) {
    const int n = line->positionCount();
    if (n < 2) continue;
    points_.clear();
    widths_.clear();
    colors_.clear();
    const int count = line->loop ? n + 1 : n;
    for (int i = 0; i < count; ++i) {
      const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.f;
      points_.push_back(line->GetWorldPosition(i % n));
      widths_.push_back(line->startWidth + (line->endWidth - line->startWidth) * t);
      colors_.push_back(Color::Lerp(line->startColor, line->endColor, t));
    }
    AddRibbon(frame, points_, widths_, colors_);
  }
  for (TrailRenderer* trail : RenderRegistry::trailRenderers()) {
    const auto& recorded = trail->points();
    if (recorded.empty()) continue;
    points_.clear();
    widths_.clear();
    colors_.clear();
    for (const TrailPoint& p : recorded) points_.push_back(p.position);
    const Vector3 head = trail->transform()->position();
    if ((head - points_.back()).sqrMagnitude() > 1e-8f) points_.push_back(head);
    const size_t count = points_.size();
    for (size_t i = 0; i < count; ++i) {
      // 0 at the oldest point, 1 at the object.
      const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 1.f;
      widths_.push_back(trail->endWidth + (trail->startWidth - trail->endWidth) * t);
      colors_.push_back(Color::Lerp(trail->endColor, trail->startColor, t));
    }
    AddRibbon(frame, points_, widths_, colors_);
  }
}

}  // namespace sc::app
