/*
 * Converts between engine meshes and plain vertex arrays, leaves the geometry to the functions in
 * `detail`, and turns a finished piece into a physics object. The usual path is FromMesh, then
 * Cut, then ToMesh or SpawnPiece for a resulting piece. SpawnPiece recentres a copy of the piece
 * and derives the drawn mesh, the hull points and the mass from that one copy, so the three agree.
 */
#include "game/combat/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/detail/SliceCutter.h"

namespace sc {
namespace {

// At most this many points go to a piece's convex collider (Bullet's hull tests cost grows
// with the points), picked as the extremes along directions spread over the sphere.
constexpr size_t kHullPoints = 32;

// Duplicate positions go first, since hard edges repeat vertices: an insert that returns the next
// free index marks a new position. A set of 32 or fewer is returned whole; a larger one is thinned
// to its extremes, and may give fewer than 32 because one point can win several directions.
std::vector<Vector3> HullPoints(const std::vector<Vector3>& positions) {
  std::vector<Vector3> unique;
  detail::PositionTable table;
  table.Reset(positions.size());
  for (const Vector3& p : positions)
    if (table.Insert(p, static_cast<uint32_t>(unique.size()), unique) == unique.size())
      unique.push_back(p);
  if (unique.size() <= kHullPoints) return unique;
  std::vector<uint8_t> picked(unique.size(), 0);
  std::vector<Vector3> out;
  constexpr int kDirections = static_cast<int>(kHullPoints);
  const double golden = 3.14159265358979 * (3.0 - std::sqrt(5.0));
  for (int k = 0; k < kDirections; ++k) {
    // Directions follow a golden-angle spiral: y steps evenly from 0.96875 (k = 0) to -0.96875 (k
    // = 31) while the angle turns about 137.5 degrees a step, which spreads them without clusters.
    const double y = 1.0 - 2.0 * (k + 0.5) / kDirections;
    const double r = std::sqrt(1.0 - y * y);
    const Vector3 dir(float(r * std::cos(golden * k)), float(y), float(r * std::sin(golden * k)));
    size_t best = 0;
    float bestDot = -INFINITY;
    for (size_t i = 0; i < unique.size(); ++i) {
      const float d = Vector3::Dot(unique[i], dir);
      if (d > bestDot) {
        bestDot = d;
        best = i;
      }
    }
    if (!picked[best]) {
      picked[best] = 1;
      out.push_back(unique[best]);
    }
  }
  return out;
}

}  // namespace

SliceResult MeshSlicer::Cut(const SliceMesh& mesh, const Plane& plane) {
  return detail::CutMesh(mesh, plane);
}

void MeshSlicer::Cut(const SliceMesh& mesh, const Plane& plane, SliceResult& out) {
  const SliceMesh* first = out.pieces.data();
  const std::less<const SliceMesh*> before;
  // When `mesh` is one of the pieces in `out`, writing the result there would overwrite the input
  // during the cut, so it goes into a fresh result and is swapped in. std::less gives a valid
  // order even for pointers into unrelated storage.
  if (!before(&mesh, first) && before(&mesh, first + out.pieces.size())) {
    SliceResult fresh = detail::CutMesh(mesh, plane);
    std::swap(out, fresh);
    return;
  }
  detail::CutMesh(mesh, plane, out);
}

SliceMesh MeshSlicer::FromMesh(const Mesh& mesh) {
  SliceMesh out;
  out.positions = mesh.vertices();
  out.normals = mesh.normals();
  out.uvs = mesh.uv();
  out.colors = mesh.colors();
  for (int s = 0; s < mesh.subMeshCount(); ++s)
    for (int i : mesh.GetTriangles(s)) out.indices.push_back(static_cast<uint32_t>(i));
  return out;
}

MeshPtr MeshSlicer::ToMesh(const SliceMesh& mesh, const char* name) {
  auto out = std::make_shared<Mesh>();
  out->name(name);
  out->vertices(mesh.positions);
  if (!mesh.normals.empty()) out->normals(mesh.normals);
  if (!mesh.uvs.empty()) out->uv(mesh.uvs);
  if (!mesh.colors.empty()) out->colors(mesh.colors);
  out->triangles(std::vector<int>(mesh.indices.begin(), mesh.indices.end()));
  // Missing normals are derived from the triangles, so this has to follow the call that sets them.
  if (mesh.normals.empty()) out->RecalculateNormals();
  out->RecalculateBounds();
  return out;
}

double MeshSlicer::Volume(const SliceMesh& mesh) { return detail::MeshVolume(mesh); }

bool MeshSlicer::IsClosed(const SliceMesh& mesh) { return detail::MeshIsClosed(mesh); }

Vector3 MeshSlicer::CenterOfMass(const SliceMesh& mesh) { return detail::MeshCenterOfMass(mesh); }

GameObject* MeshSlicer::SpawnPiece(const SliceMesh& piece, const MaterialPtr& material,
                                   Transform* like, float density) {
  const Vector3 center = CenterOfMass(piece);
  SliceMesh local = piece;
  for (Vector3& p : local.positions) p -= center;

  GameObject* go = GameObject::Create("Piece", like ? like->parent() : nullptr);
  Transform* t = go->transform();
  Vector3 scale = Vector3::one();
  if (like) {
    go->layer(like->gameObject()->layer());
    t->localScale(like->localScale());
    t->rotation(like->rotation());
    // Undoes the recentring in world space: with a centre of (2, 0, 0), a vertex at (3, 0, 0)
    // becomes (1, 0, 0) and the object sits at the transformed (2, 0, 0), so the piece appears
    // where it was.
    t->position(like->TransformPoint(center));
    scale = like->lossyScale();
  }
  go->AddComponent<MeshFilter>()->mesh = ToMesh(local, "Piece");
  MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
  if (material) renderer->material(material);
  go->AddComponent<MeshCollider>()->points(HullPoints(local.positions));

  constexpr float kMinMass = 0.01f;
  // Absolute values keep mirrored scales or inward winding from giving a negative mass. A unit
  // cube at scale (2, 1, 3) has volume 6, and at density 5 weighs 30.
  const double volume = std::fabs(Volume(local)) * std::fabs(double(scale.x) * scale.y * scale.z);
  const double mass = volume * density;
  Rigidbody* body = go->AddComponent<Rigidbody>();
  // NaN, infinite and tiny masses all fall back to the minimum.
  body->mass(std::isfinite(mass) && mass > kMinMass ? static_cast<float>(mass) : kMinMass);
  if (like) {
    if (Rigidbody* source = like->gameObject()->GetComponent<Rigidbody>()) {
      // Sampled at the piece's own centre, so a spinning source also passes on the speed of its
      // rotation there; the position must already be set.
      body->velocity(source->GetPointVelocity(t->position()));
      body->angularVelocity(source->angularVelocity());
    }
  }
  return go;
}

namespace detail {
void ResetSlicerWarnings() { g_slicerOpenWarned = false; }
}  // namespace detail

}  // namespace sc
