#include "engine/render/Skinning.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace sc {

void ComputeSkinPalette(const std::vector<Matrix4x4>& boneToWorld,
                        const std::vector<Matrix4x4>& bindposes, const Matrix4x4& worldToMesh,
                        std::vector<Matrix4x4>& palette) {
  palette.resize(boneToWorld.size());
  for (size_t i = 0; i < boneToWorld.size(); ++i) {
    const Matrix4x4 bone = worldToMesh * boneToWorld[i];
    palette[i] = i < bindposes.size() ? bone * bindposes[i] : bone;
  }
}

void SkinVertices(const Mesh& source, const std::vector<Matrix4x4>& palette,
                  std::vector<Vector3>& positions, std::vector<Vector3>& normals) {
  const std::vector<Vector3>& v = source.vertices();
  const std::vector<Vector3>& n = source.normals();
  const std::vector<BoneWeight>& w = source.boneWeights();
  const bool hasNormals = n.size() == v.size();
  positions.resize(v.size());
  normals.resize(hasNormals ? v.size() : 0);
  if (w.size() != v.size()) {
    positions = v;
    if (hasNormals) normals = n;
    return;
  }
  const int bones = static_cast<int>(palette.size());
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 p = Vector3::zero();
    Vector3 q = Vector3::zero();
    float used = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float weight = w[i].weight[static_cast<size_t>(k)];
      const int b = w[i].bone[static_cast<size_t>(k)];
      if (weight <= 0.0f || b < 0 || b >= bones) continue;
      const Matrix4x4& m = palette[static_cast<size_t>(b)];
      p += m.MultiplyPoint3x4(v[i]) * weight;
      if (hasNormals) q += m.MultiplyVector(n[i]) * weight;
      used += weight;
    }
    // Whatever share no bone claims stays in the bind pose.
    const float rest = std::max(0.0f, 1.0f - used);
    p += v[i] * rest;
    positions[i] = p;
    if (hasNormals) {
      q += n[i] * rest;
      normals[i] = q.sqrMagnitude() > 0.0f ? q.normalized() : n[i];
    }
  }
}

}  // namespace sc
