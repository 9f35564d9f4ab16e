#pragma once
// The bridge between the engine's Mesh and what a device uploads: interleaved vertices and one
// index range per sub-mesh. Kept apart so devices need not know the Mesh class.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace sc {
class Mesh;
}

namespace sc::app {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Color32 color;
  Vector2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint32_t> subMeshStart, subMeshCount;  // into indices
};

// Fills `out` from `mesh`: missing normals become averaged face normals, missing colours
// white, missing UVs zero; triangles that index past the vertices are dropped.
void ExtractMesh(const Mesh& mesh, MeshData& out);
// Bumped whenever the mesh's contents change (sliced meshes change while the game runs).
uint64_t MeshVersion(const Mesh& mesh);

}  // namespace sc::app
