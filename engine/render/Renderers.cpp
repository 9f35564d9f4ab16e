// Renderer, MeshRenderer, SkinnedMeshRenderer, LineRenderer and TrailRenderer.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skinning.h"
#include "engine/render/TrailRenderer.h"

namespace sc {

// The centre moves as a point. Each new half-size is the sum of the local half-sizes times the
// absolute values of one matrix row, which gives the same box as moving all eight corners. Extents
// (1, 2, 3) turned 90 degrees about z become (2, 1, 3).
Bounds detail::TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
             std::fabs(m(row, 2)) * local.extents.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

namespace {

// Starts from the first point, not from the origin, so the origin is not drawn into the box. No
// points give a default Bounds.
Bounds BoundsOfPoints(const std::vector<Vector3>& points) {
  Bounds b;
  if (points.empty()) return b;
  Vector3 lo = points[0];
  Vector3 hi = points[0];
  for (const auto& p : points) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  b.SetMinMax(lo, hi);
  return b;
}

}  // namespace

// ---- Renderer ----

void Renderer::Reflect(Reflector<Renderer>& r) {
  r.Field("sharedMaterials", &Renderer::sharedMaterials)
      .Field("castShadows", &Renderer::castShadows)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

MaterialPtr Renderer::material() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::material(MaterialPtr value) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(value));
  else
    sharedMaterials.front() = std::move(value);
}

Bounds Renderer::bounds() const {
  return detail::TransformBounds(localBounds(), transform()->localToWorldMatrix());
}

void Renderer::OnEnable() { RenderRegistry::Add(*this); }
void Renderer::OnDisable() {
  RenderRegistry::Remove(*this);
  // Cleared so that a renderer enabled again does not report the visibility it had before.
  isVisible_ = false;
}

// ---- mesh renderers ----

MeshPtr MeshRenderer::mesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->mesh : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  MeshPtr m = mesh();
  return m ? m->bounds() : Bounds();
}

namespace {
bool gSkinOnGpu = false;
}  // namespace

bool SkinnedMeshRenderer::skinOnGpu() { return gSkinOnGpu; }
void SkinnedMeshRenderer::skinOnGpu(bool value) { gSkinOnGpu = value; }

// On the GPU path sharedMesh is not updated, so its box could belong to another pose; the box
// found by the last UpdateSkin is used instead.
Bounds SkinnedMeshRenderer::localBounds() const {
  if (gpuSkinned_) return gpuBounds_;
  return sharedMesh ? sharedMesh->bounds() : Bounds();
}

void SkinnedMeshRenderer::UpdateSkin() {
  // Cleared before the early return, so a renderer that loses its bones or weights goes back to
  // being drawn from sharedMesh.
  gpuSkinned_ = false;
  if (!bindPoseMesh || bones.empty() || bindPoseMesh->boneWeights().empty()) return;
  // An empty bone entry takes the renderer's own matrix. That cancels against worldToLocalMatrix
  // in the palette and leaves only the entry's bind pose matrix.
  boneToWorld_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i)
    boneToWorld_[i] = bones[i] ? bones[i]->localToWorldMatrix() : transform()->localToWorldMatrix();
  // Keeps the previous palette for the comparison below and reuses its storage for the new one.
  lastPalette_.swap(palette_);
  ComputeSkinPalette(boneToWorld_, bindPoseMesh->bindposes(), transform()->worldToLocalMatrix(),
                     palette_);
  if (gSkinOnGpu && bones.size() <= static_cast<size_t>(kMaxGpuBones)) {
    // The boxes depend on the bind-pose mesh and not on the pose, so they are found again only
    // when the mesh or its version changes. The palette is applied to them on every call.
    if (boxesFor_ != bindPoseMesh.get() || boxesVersion_ != bindPoseMesh->version()) {
      ComputeSkinBoxes(*bindPoseMesh, static_cast<int>(bones.size()), boxes_);
      boxesFor_ = bindPoseMesh.get();
      boxesVersion_ = bindPoseMesh->version();
    }
    gpuBounds_ = SkinnedBounds(boxes_, palette_);
    gpuSkinned_ = true;
    skinned_.reset();  // out of date from here on: the CPU path starts afresh if it is needed
    return;
  }
  // Skips the work when the palette is unchanged. The sharedMesh test makes the skinning run again
  // if something else was assigned there, which puts this renderer's own mesh back.
  if (skinned_ && sharedMesh == skinned_ && palette_ == lastPalette_) return;
  // Colours, UVs and triangles are copied only when the mesh is made, because skinning replaces
  // nothing but positions and normals.
  if (!skinned_ || skinned_->vertexCount() != bindPoseMesh->vertexCount()) {
    skinned_ = std::make_shared<Mesh>(bindPoseMesh->name() + " (skinned)");
    skinned_->vertices(bindPoseMesh->vertices());
    skinned_->colors(bindPoseMesh->colors());
    skinned_->uv(bindPoseMesh->uv());
    for (int s = 0; s < bindPoseMesh->subMeshCount(); ++s)
      skinned_->SetTriangles(bindPoseMesh->GetTriangles(s), s);
  }
  SkinVertices(*bindPoseMesh, palette_, positions_, normals_);
  // The mesh takes this frame's lists and hands back last frame's, to be overwritten next.
  skinned_->SwapVertices(positions_);
  // SkinVertices leaves the list empty when the source has no normal for each vertex.
  if (!normals_.empty()) skinned_->SwapNormals(normals_);
  sharedMesh = skinned_;
}

// ---- LineRenderer ----

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
  r.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

// A negative count is treated as 0. Growing keeps the existing points and fills the new ones with
// zero.
void LineRenderer::positionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3::zero());
}

// A bad index is logged and changes nothing; GetPosition answers the same mistake with zero and no
// message.
void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '" + name() + "': SetPosition index " + std::to_string(index) +
               " outside " + std::to_string(positionCount()) + " points");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::localBounds() const {
  if (!useWorldSpace) return BoundsOfPoints(positions);
  std::vector<Vector3> local;
  local.reserve(positions.size());
  // World-space points are taken back into the object's space, so that localBounds keeps its
  // meaning in both modes.
  for (const auto& p : positions) local.push_back(transform()->InverseTransformPoint(p));
  return BoundsOfPoints(local);
}

Bounds LineRenderer::bounds() const {
  // World-space points are boxed directly. Going through the local box and back would give a
  // looser box on a rotated object.
  Bounds b = useWorldSpace ? BoundsOfPoints(positions) : Renderer::bounds();
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

void LineRenderer::OnEnable() {
  Renderer::OnEnable();
  // The static type of *this picks the LineRenderer overload here, while the base call above adds
  // the same object as a Renderer. A line is therefore in two lists, and OnDisable must take it
  // out of both.
  RenderRegistry::Add(*this);
}

void LineRenderer::OnDisable() {
  Renderer::OnDisable();
  RenderRegistry::Remove(*this);
}

// ---- TrailRenderer ----

void TrailRenderer::Reflect(Reflector<TrailRenderer>& r) {
  r.Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting)
      .Method("Clear", &TrailRenderer::Clear);
}

// Points are appended as time passes, so the expired ones are at the front and one erase removes
// them. With time 1 and now 5, points laid at 3.5, 3.9 and 4.2 have ages 1.5, 1.1 and 0.8, and the
// first two go.
void TrailRenderer::Record(float now) {
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].time > time) ++expired;
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
  // Comes after the expiry, so a trail that has stopped emitting still shrinks away.
  if (!emitting) return;
  const Vector3 p = transform()->position();
  // An empty trail takes its first point at once; later ones wait until the object has moved far
  // enough. Comparing squares avoids a square root.
  if (points_.empty() ||
      Vector3::SqrDistance(points_.back().position, p) >= minVertexDistance * minVertexDistance)
    points_.push_back({p, now});
}

Bounds TrailRenderer::bounds() const {
  std::vector<Vector3> pts;
  pts.reserve(points_.size() + 1);
  for (const auto& p : points_) pts.push_back(p.position);
  // The object's current position may lie beyond the last recorded point. Adding it makes the box
  // reach the object and means the list is never empty.
  pts.push_back(transform()->position());
  Bounds b = BoundsOfPoints(pts);
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  RenderRegistry::Add(*this);
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  RenderRegistry::Remove(*this);
  // Without this, a trail enabled again somewhere else could join its new points to the old ones.
  points_.clear();
}

}  // namespace sc
