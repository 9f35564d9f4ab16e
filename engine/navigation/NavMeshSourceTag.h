#pragma once
// Marks an object's geometry as input to navigation mesh builds. The geometry is a box
// (boxSize above zero) and/or a triangle list, both in the object's local space; the build
// takes them through the object's world transform at build time. Disabled tags, tags with
// `ignore` and inactive objects contribute nothing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshTypes.h"

namespace sc {

class Scene;

class NavMeshSourceTag : public Behaviour {
  SC_OBJECT(NavMeshSourceTag, Behaviour)

  int area = 0;
  bool ignore = false;
  Vector3 boxCenter;
  Vector3 boxSize;                 // zero: no box
  std::vector<Vector3> triangles;  // three vertices per triangle, local space

  static void Reflect(Reflector<NavMeshSourceTag>& r) {
    r.Field("area", &NavMeshSourceTag::area)
        .Field("ignore", &NavMeshSourceTag::ignore)
        .Field("boxCenter", &NavMeshSourceTag::boxCenter)
        .Field("boxSize", &NavMeshSourceTag::boxSize)
        .Field("triangles", &NavMeshSourceTag::triangles);
  }

  // Appends this tag's geometry in world space (nothing when it does not take part).
  void AppendSources(std::vector<NavMeshBuildSource>& out) const;

  // Every contributing tag of a scene's live objects, or of one object's active sub-tree.
  static void CollectFromScene(const Scene& scene, std::vector<NavMeshBuildSource>& out);
  static void CollectFromTree(const Transform& root, std::vector<NavMeshBuildSource>& out);

  // The twelve world-space triangles of a box (outward faces).
  static void AppendBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                        std::vector<Vector3>& out);
};

}  // namespace sc
