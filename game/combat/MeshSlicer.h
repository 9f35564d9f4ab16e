#pragma once
// Cuts closed triangle meshes by a plane, the way buildings and props break apart.
//
//   SliceMesh building = MeshSlicer::FromMesh(*renderer->sharedMesh);
//   SliceResult cut = MeshSlicer::Cut(building, Plane(Vector3::right(), hitPoint));
//   for (const SliceMesh& piece : cut.pieces) { ... MeshSlicer::ToMesh(piece) ... }
//
// A closed input (every edge shared by exactly two triangles) gives closed pieces: the cut is
// capped with triangulated polygons (several loops and holes included). Each side of the plane
// is split into its connected pieces. Normals, UVs and colours are carried onto the new
// vertices; cap vertices get the plane's normal. Degenerate input never crashes: a plane
// missing the mesh returns the mesh whole as one piece on its side; NaN in the plane or the
// mesh returns no pieces; a non-closed mesh is cut without caps (`capped` false).
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Plane.h"
#include "engine/render/Mesh.h"

namespace sc {

// A plain indexed triangle mesh. normals, uvs and colors are either empty or one per position.
struct SliceMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
};

struct SliceResult {
  // Every connected piece on either side; `front[i]` tells which side piece i lies on (the side
  // the plane's normal points to).
  std::vector<SliceMesh> pieces;
  std::vector<bool> front;
  // False when the input was not closed (the cut is left open).
  bool capped = true;
};

class MeshSlicer {
 public:
  static SliceResult Cut(const SliceMesh& mesh, const Plane& plane);

  // Sub-meshes are merged into one index list.
  static SliceMesh FromMesh(const Mesh& mesh);
  static MeshPtr ToMesh(const SliceMesh& mesh, const char* name = "Piece");

  // Signed volume of a closed mesh (positive for outward-facing triangles, clockwise seen from
  // outside as the engine's meshes wind them).
  static double Volume(const SliceMesh& mesh);
  // Every edge shared by exactly two triangles, each direction once.
  static bool IsClosed(const SliceMesh& mesh);
};

}  // namespace sc
