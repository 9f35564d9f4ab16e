/*
 * Turns tagged objects into world-space triangle lists for navigation mesh builds. The collectors
 * walk a scene or a sub-tree and let each tag append itself through AppendSources, which emits at
 * most one source per tag, carrying that tag's area. A usable explicit box replaces the object's
 * colliders and mesh, while the tag's own triangle list is added in either case.
 */
#include "engine/navigation/NavMeshSourceTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"

namespace sc {

void NavMeshSourceTag::AppendBox(const Matrix4x4& m, const Vector3& center, const Vector3& size,
                                 std::vector<Vector3>& out) {
  const Vector3 h = size * 0.5f;
  // The bits of i pick the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 is therefore +x,
  // -y, +z.
  auto corner = [&](int i) {
    const Vector3 local(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                        center.z + ((i & 4) ? h.z : -h.z));
    return m.MultiplyPoint3x4(local);
  };
  Vector3 c[8];
  for (int i = 0; i < 8; ++i) c[i] = corner(i);
  const Vector3 mid = m.MultiplyPoint3x4(center);
  // Each face as a ring of corner indices; the ring is turned so that the face looks outward
  // (matters for tools that read the winding, not for walkability).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    Vector3 a = c[f[0]], b = c[f[1]], cc = c[f[2]], d = c[f[3]];
    const Vector3 faceMid = (a + b + cc + d) * 0.25f;
    // A negative dot product means the face's normal points toward the box's middle, as happens
    // when a mirroring transform flips the winding. Swapping b and d reverses the ring while
    // keeping the diagonal a-cc, along which the next line splits the face.
    if (Vector3::Dot(Vector3::Cross(b - a, cc - a), faceMid - mid) < 0) std::swap(b, d);
    out.insert(out.end(), {a, b, cc, a, cc, d});
  }
}

void NavMeshSourceTag::AppendSources(std::vector<NavMeshBuildSource>& out) const {
  if (ignore || !isActiveAndEnabled()) return;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  NavMeshBuildSource src;
  src.area = area;
  // Height may be zero but width and depth may not: (4, 0, 4) is a flat floor, while (0, 0, 0)
  // falls through to the colliders and mesh.
  if (boxSize.x > 0 && boxSize.y >= 0 && boxSize.z > 0) {
    AppendBox(m, boxCenter, boxSize, src.triangles);
  } else {
    // No explicit box: the object's box colliders are its walkable geometry.
    for (BoxCollider* box : GetComponents<BoxCollider>())
      if (box->enabled() && !box->isTrigger())
        AppendBox(m, box->center(), box->size(), src.triangles);
    // ...and so are the triangles of its mesh.
    if (MeshFilter* filter = GetComponent<MeshFilter>(); filter && filter->mesh) {
      // Indices are resolved here, so the source holds plain vertex triples and all submeshes
      // share the tag's area.
      const auto& verts = filter->mesh->vertices();
      for (int sub = 0; sub < filter->mesh->subMeshCount(); ++sub)
        for (int index : filter->mesh->GetTriangles(sub))
          src.triangles.push_back(m.MultiplyPoint3x4(verts[static_cast<size_t>(index)]));
    }
  }
  src.triangles.reserve(src.triangles.size() + triangles.size());
  for (const Vector3& v : triangles) src.triangles.push_back(m.MultiplyPoint3x4(v));
  if (!src.triangles.empty()) out.push_back(std::move(src));
}

void NavMeshSourceTag::CollectFromScene(const Scene& scene, std::vector<NavMeshBuildSource>& out) {
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    GameObject* go = scene.objectAt(i);
    if (!go->activeInHierarchy()) continue;
    for (NavMeshSourceTag* tag : go->GetComponents<NavMeshSourceTag>()) tag->AppendSources(out);
  }
}

void NavMeshSourceTag::CollectFromTree(const Transform& root,
                                       std::vector<NavMeshBuildSource>& out) {
  for (NavMeshSourceTag* tag : root.GetComponentsInChildren<NavMeshSourceTag>())
    tag->AppendSources(out);
}

}  // namespace sc
