#pragma once
// Linear blend skinning as pure functions, shared by the CPU path of SkinnedMeshRenderer and
// any later GPU path (which uploads the same palette).
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace sc {

class Mesh;

// palette[i] = worldToMesh * boneToWorld[i] * bindposes[i]: takes a bind-pose vertex of the
// mesh to where bone i's current placement carries it, in the mesh's space. Bones without a
// bind pose (a shorter list) use the identity.
void ComputeSkinPalette(const std::vector<Matrix4x4>& boneToWorld,
                        const std::vector<Matrix4x4>& bindposes, const Matrix4x4& worldToMesh,
                        std::vector<Matrix4x4>& palette);

// The source mesh's vertices and normals moved by the palette through its bone weights (a
// vertex without weights, or weighted to a bone past the palette, stays where it is for that
// share). Normals are renormalised.
void SkinVertices(const Mesh& source, const std::vector<Matrix4x4>& palette,
                  std::vector<Vector3>& positions, std::vector<Vector3>& normals);

}  // namespace sc
