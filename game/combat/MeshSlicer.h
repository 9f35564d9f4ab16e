#pragma once
// Cuts closed triangle meshes by a plane, the way buildings and props break apart.
//
//   SliceMesh building = MeshSlicer::FromMesh(*renderer->sharedMesh);
//   SliceResult cut = MeshSlicer::Cut(building, Plane(Vector3::right(), hitPoint));
//   for (const SliceMesh& piece : cut.pieces) { ... MeshSlicer::ToMesh(piece) ... }
//
// A closed input (every edge shared by exactly two triangles) gives closed pieces: the cut is
// capped with triangulated polygons (several loops and holes included). Each side of the plane
// is split into its connected pieces; a shell facing inward (the wall of a hollow) stays with
// the piece round it. Normals, UVs and colours are carried onto the new vertices; cap
// vertices get the plane's normal (facing out of their piece) and UVs projected on the plane
// (one unit per metre). Degenerate input never crashes: a plane missing the mesh returns the
// mesh whole as one piece on its side; NaN in the plane or the mesh returns no pieces (one
// warning line); a non-closed mesh is cut without caps (`capped` false; one warning line per
// process).
//
// Vertices at exactly the same position count as one (hard edges split vertices, the surface
// is still one). Points closer to the plane than 1e-5 of the mesh's size count as on it, so a
// plane through a vertex, an edge or a face leaves no slivers; a face lying in the plane goes
// with the side it does not face. Triangles with two corners at one position enclose nothing
// and are dropped from cut pieces. Where an edge the surface already has lies inside the cut
// (a crease touching the plane), the cap passes under it through a point of its own rather
// than share that edge. Cuts run on any thread (scratch space is per thread, and the result
// overload reuses the pieces' storage). Each thread remembers the weld, closedness and edge
// numbers of the mesh it cut or checked last (compared byte for byte, so a mesh changed in
// place is welded afresh): cutting one shared model again skips that work. Cutting a
// 2,000-triangle building again costs about as much as 13 copies of its mesh, the first cut
// about 20 (bench Combat/MeshCut).
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Plane.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/combat/detail/SliceMesh.h"

namespace sc {

class GameObject;
class Transform;

class MeshSlicer {
 public:
  static SliceResult Cut(const SliceMesh& mesh, const Plane& plane);
  // The same into `out`, reusing the storage its pieces hold from an earlier cut (the cheaper
  // way when cutting many meshes); `mesh` may be one of those pieces.
  static void Cut(const SliceMesh& mesh, const Plane& plane, SliceResult& out);

  // Sub-meshes are merged into one index list.
  static SliceMesh FromMesh(const Mesh& mesh);
  static MeshPtr ToMesh(const SliceMesh& mesh, const char* name = "Piece");

  // Signed volume of a closed mesh (positive for outward-facing triangles, clockwise seen from
  // outside as the engine's meshes wind them).
  static double Volume(const SliceMesh& mesh);
  // Every edge shared by exactly two triangles, each direction once (positions welded and
  // two-corner triangles ignored, as in Cut). A mesh with an index past its vertices is not
  // closed; one without triangles is.
  static bool IsClosed(const SliceMesh& mesh);
  // Centre of the enclosed volume (the vertices' average for a flat or empty mesh).
  static Vector3 CenterOfMass(const SliceMesh& mesh);

  // A flying piece: a new object with the piece as its mesh (moved so that the object sits at
  // the piece's centre of mass and turns about it), `material`, a convex MeshCollider around
  // it and a Rigidbody of mass volume x density (world volume, so `like`'s scale counts; at
  // least 0.01). Placed like `like` (same parent, rotation and scale; at the world origin when
  // null) and given the velocity of `like`'s Rigidbody at its centre, if it has one.
  static GameObject* SpawnPiece(const SliceMesh& piece, const MaterialPtr& material,
                                Transform* like, float density);
};

namespace detail {
// The open-mesh warning is written once per process; tests start that count again.
void ResetSlicerWarnings();
}  // namespace detail

}  // namespace sc
