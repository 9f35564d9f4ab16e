#pragma once
// Triangle mesh data: per-vertex positions, normals, colours, UVs and bone weights, one
// triangle list per sub-mesh (indices into the vertex arrays), and the bind poses of a skinned
// mesh. Shared between renderers (and colliders)
// through std::shared_ptr; every change bumps version(), which tells the app's renderer to
// upload the mesh again (meshes sliced at run time change in place).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SharedDataField.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sc {

// Up to four bones moving one vertex: bone i is an index into the skinned renderer's bone list
// (and the mesh's bind poses), with its weight; unused slots have weight 0. Weights of a vertex
// add up to 1.
struct BoneWeight {
  std::array<int, 4> bone{0, 0, 0, 0};
  std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

class Mesh {
 public:
  static constexpr const char* kLabel = "Mesh";

  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  // Setting positions recalculates the bounds. Normals, colours and UVs are either empty or
  // one per vertex; a list of another length is refused with an error line.
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void vertices(std::vector<Vector3> value);
  const std::vector<Vector3>& normals() const { return normals_; }
  void normals(std::vector<Vector3> value);
  // Exchange the vertex (or normal) list with `other`, which must hold one entry per vertex: a
  // mesh rewritten every frame (CPU skinning) trades buffers with its writer and allocates
  // nothing. A list of another length is copied in as the setters do.
  void SwapVertices(std::vector<Vector3>& other);
  void SwapNormals(std::vector<Vector3>& other);
  const std::vector<Color>& colors() const { return colors_; }
  void colors(std::vector<Color> value);
  const std::vector<Vector2>& uv() const { return uv_; }
  void uv(std::vector<Vector2> value);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Empty or one per vertex, like the lists above.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void boneWeights(std::vector<BoneWeight> value);
  // Per bone: mesh space to the bone's space in the pose the mesh was modelled in (the inverse
  // of the bone's placement relative to the mesh then).
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void bindposes(std::vector<Matrix4x4> value);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void subMeshCount(int count);
  // Sub-mesh 0 (all triangles when there is one sub-mesh).
  const std::vector<int>& triangles() const;
  void triangles(std::vector<int> value) { SetTriangles(std::move(value), 0); }
  // Empty for an unknown sub-mesh.
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Refuses (error line, mesh unchanged) a list whose length is not a multiple of 3 or
  // that indexes past the vertices. Sets subMeshCount to at least subMesh + 1.
  bool SetTriangles(std::vector<int> indices, int subMesh);

  // Not finite when a vertex is not.
  const Bounds& bounds() const { return bounds_; }
  void bounds(const Bounds& value);
  void RecalculateBounds();
  // Area-weighted face normals averaged per vertex.
  void RecalculateNormals();
  // Removes every vertex and triangle (keeps the name).
  void Clear();

  uint64_t version() const { return version_; }

 private:
  void Changed() { ++version_; }

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

template <>
struct FieldTraits<std::shared_ptr<Mesh>> : detail::SharedDataField<Mesh> {};
template <>
struct FieldTraits<std::shared_ptr<const Mesh>> : detail::SharedDataField<const Mesh> {};

}  // namespace sc
