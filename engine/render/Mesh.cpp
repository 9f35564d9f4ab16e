/*
 * Keeps a mesh's lists consistent with its vertex count, so that code walking the triangles can
 * index the vertices unchecked. Setters validate before they store, and refused input leaves both
 * the data and the version as they were. Set the vertices first: per-vertex lists and triangle
 * indices are measured against the count at that moment. Accepted changes end in Changed(),
 * sometimes more than once per call, so compare versions for difference and not for steps of one.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace sc {

namespace {

// GetTriangles returns a reference, so an unknown sub-mesh needs a list that outlives the call.
const std::vector<int>& NoTriangles() {
  static const std::vector<int> empty;
  return empty;
}

template <class T>
bool PerVertex(const Mesh& m, const std::vector<T>& list, const char* what) {
  // An empty list passes, which is how a caller removes an attribute.
  if (list.empty() || static_cast<int>(list.size()) == m.vertexCount()) return true;
  Log::Error("Mesh '" + m.name() + "': " + std::to_string(list.size()) + " " + what + " for " +
             std::to_string(m.vertexCount()) + " vertices (need one per vertex or none)");
  return false;
}

}  // namespace

void Mesh::vertices(std::vector<Vector3> value) {
  vertices_ = std::move(value);
  // Per-vertex lists and triangles that no longer fit are dropped rather than left dangling.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
  // One index past the end empties its whole sub-mesh: going from 4 vertices to 3 turns {0,1,2,
  // 0,2,3} into an empty list. The sub-mesh itself stays, so the numbering of the others, and the
  // materials matched to it, do not shift.
  for (auto& tris : subMeshes_)
    for (int i : tris)
      if (i >= static_cast<int>(vertices_.size())) {
        tris.clear();
        break;
      }
  RecalculateBounds();
  Changed();
}

void Mesh::SwapVertices(std::vector<Vector3>& other) {
  if (other.size() != vertices_.size()) {
    // Passes a copy, so here `other` keeps its contents; after a real swap it holds the mesh's
    // previous positions.
    vertices(other);
    return;
  }
  // The count is unchanged, so triangles and per-vertex lists still fit. Normals are not
  // recomputed; the writer swaps in its own or calls RecalculateNormals.
  vertices_.swap(other);
  RecalculateBounds();
  Changed();
}

void Mesh::SwapNormals(std::vector<Vector3>& other) {
  if (other.size() != vertices_.size()) {
    normals(other);
    return;
  }
  normals_.swap(other);
  Changed();
}

void Mesh::normals(std::vector<Vector3> value) {
  if (!PerVertex(*this, value, "normals")) return;
  normals_ = std::move(value);
  Changed();
}

void Mesh::colors(std::vector<Color> value) {
  if (!PerVertex(*this, value, "colours")) return;
  colors_ = std::move(value);
  Changed();
}

void Mesh::uv(std::vector<Vector2> value) {
  if (!PerVertex(*this, value, "UVs")) return;
  uv_ = std::move(value);
  Changed();
}

void Mesh::boneWeights(std::vector<BoneWeight> value) {
  if (!PerVertex(*this, value, "bone weights")) return;
  boneWeights_ = std::move(value);
  Changed();
}

void Mesh::bindposes(std::vector<Matrix4x4> value) {
  // Sized per bone, so the vertex count sets no limit here.
  bindposes_ = std::move(value);
  Changed();
}

void Mesh::subMeshCount(int count) {
  subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
  Changed();
}

const std::vector<int>& Mesh::triangles() const { return GetTriangles(0); }

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return NoTriangles();
  return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
  if (subMesh < 0) {
    Log::Error("Mesh '" + name_ + "': negative sub-mesh index " + std::to_string(subMesh));
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '" + name_ + "': " + std::to_string(indices.size()) +
               " triangle indices is not a multiple of 3");
    return false;
  }
  // Every index is checked before anything is stored. RecalculateNormals relies on this when it
  // reads vertices_ without a range check.
  for (int i : indices)
    if (i < 0 || i >= vertexCount()) {
      Log::Error("Mesh '" + name_ + "': triangle index " + std::to_string(i) + " outside " +
                 std::to_string(vertexCount()) + " vertices");
      return false;
    }
  // Sub-meshes in between are created empty: setting index 2 on a mesh with none gives three, the
  // first two without triangles.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  Changed();
  return true;
}

void Mesh::bounds(const Bounds& value) {
  bounds_ = value;
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 lo = vertices_[0];
    Vector3 hi = vertices_[0];
    bool finite = true;
    for (const auto& v : vertices_) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
      finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    bounds_.SetMinMax(lo, hi);
    // Min and Max keep a NaN only when it comes last; a broken vertex must show in the box.
    if (!finite) bounds_.extents = Vector3::one() * std::numeric_limits<float>::quiet_NaN();
  }
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3::zero());
  for (const auto& tris : subMeshes_)
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vector3& a = vertices_[static_cast<size_t>(tris[i])];
      const Vector3& b = vertices_[static_cast<size_t>(tris[i + 1])];
      const Vector3& c = vertices_[static_cast<size_t>(tris[i + 2])];
      // Clockwise triangles face the viewer (left-handed), so the normal is (b-a) x (c-a).
      Vector3 face = Vector3::Cross(b - a, c - a);
      // The cross product's length is twice the triangle's area, so adding it unnormalised gives
      // larger faces more say: an area of 2 adds a vector of length 4, an area of 0.5 one of
      // length 1.
      for (size_t k = 0; k < 3; ++k) n[static_cast<size_t>(tris[i + k])] += face;
    }
  // Unused vertices, and those whose faces cancel out or have no area, sum to zero and get up
  // instead of a division by zero.
  for (auto& v : n) v = v.sqrMagnitude() > 0.0f ? v.normalized() : Vector3::up();
  normals_ = std::move(n);
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  Changed();
}

}  // namespace sc
