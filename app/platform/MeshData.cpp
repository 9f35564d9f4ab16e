/*
 * Flattens a mesh's separate attribute arrays into one vertex array and one index list with a
 * range per sub-mesh. Vertices are filled first, then triangles are checked and appended, adding
 * their face normals on the way if the mesh has none.
 */
#include "app/platform/MeshData.h"

#include "engine/render/Mesh.h"

namespace sc::app {

uint64_t MeshVersion(const Mesh& mesh) { return mesh.version(); }

void ExtractMesh(const Mesh& mesh, MeshData& out) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colors = mesh.colors();
  const auto& uvs = mesh.uv();
  const size_t n = positions.size();
  out.vertices.resize(n);
  out.indices.clear();
  out.subMeshStart.clear();
  out.subMeshCount.clear();
  // An array whose length differs from the vertex count is treated as missing, so no index can run
  // past it.
  const bool hasNormals = normals.size() == n;
  const bool hasColors = colors.size() == n;
  const bool hasUvs = uvs.size() == n;
  for (size_t i = 0; i < n; ++i) {
    out.vertices[i].position = positions[i];
    out.vertices[i].normal = hasNormals ? normals[i] : Vector3::zero();
    out.vertices[i].color = hasColors ? Color32(colors[i]) : Color32(255, 255, 255, 255);
    out.vertices[i].uv = hasUvs ? uvs[i] : Vector2(0, 0);
  }
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const std::vector<int>& tris = mesh.GetTriangles(s);
    // Start is taken before and count after the loop, so dropped triangles leave no gap: 12
    // indices before and 18 after give start 12, count 6.
    out.subMeshStart.push_back(static_cast<uint32_t>(out.indices.size()));
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
      if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
          static_cast<size_t>(c) >= n)
        continue;
      out.indices.insert(out.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                             static_cast<uint32_t>(c)});
      if (!hasNormals) {
        // Area-weighted: the unnormalised cross product. Clockwise front faces (left-handed).
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        out.vertices[a].normal += face;
        out.vertices[b].normal += face;
        out.vertices[c].normal += face;
      }
    }
    out.subMeshCount.push_back(static_cast<uint32_t>(out.indices.size()) - out.subMeshStart.back());
  }
  if (!hasNormals) {
    // Waits until all sub-meshes have added their faces, since they may share vertices.
    for (MeshVertex& v : out.vertices) v.normal = v.normal.normalized();
  }
}

}  // namespace sc::app
