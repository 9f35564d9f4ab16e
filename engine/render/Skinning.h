#pragma once
// Linear blend skinning as pure functions, shared by the CPU path of SkinnedMeshRenderer and
// the GPU path (the app's vertex shader, which is given the same palette and does what
// BlendSkinMatrix does).
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace sc {

class Mesh;
struct BoneWeight;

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

// The one matrix a vertex with weights `w` is moved by: the weighted sum of its bones' palette
// matrices plus the identity times the share no bone claims (weights of 0, or bones past the
// palette, claim nothing). Skinning is linear, so this matrix applied to the bind-pose vertex
// is what SkinVertices computes; the vertex shader builds the same sum.
Matrix4x4 BlendSkinMatrix(const BoneWeight& w, const std::vector<Matrix4x4>& palette);

// What bounds a skinned mesh in any pose, found once per bind-pose mesh: per bone the box of
// the bind-pose vertices it moves, and the box of those that keep a share in the bind pose.
struct SkinBoxes {
  std::vector<Bounds> bones;
  std::vector<bool> used;  // the bone moves at least one vertex
  Bounds rest;
  bool hasRest = false;
};
void ComputeSkinBoxes(const Mesh& source, int boneCount, SkinBoxes& out);
// A box holding the mesh skinned by `palette`, without skinning it: each skinned vertex is a
// weighted mean of its bones' moves of it, so it lies in the box around every bone's moved box
// (and the rest box).
Bounds SkinnedBounds(const SkinBoxes& boxes, const std::vector<Matrix4x4>& palette);

}  // namespace sc
