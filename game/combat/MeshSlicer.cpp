#include "game/combat/MeshSlicer.h"

namespace sc {

// Not cut yet: the whole mesh is one piece.
SliceResult MeshSlicer::Cut(const SliceMesh& mesh, const Plane&) {
  SliceResult result;
  result.pieces.push_back(mesh);
  result.front.push_back(true);
  return result;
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
  if (mesh.normals.empty()) out->RecalculateNormals();
  out->RecalculateBounds();
  return out;
}

double MeshSlicer::Volume(const SliceMesh&) { return 0; }
bool MeshSlicer::IsClosed(const SliceMesh&) { return false; }

}  // namespace sc
