/*
 * Moves mesh vertices by weighted sums of bone matrices and finds boxes around the result.
 * ComputeSkinPalette turns bone placements into one matrix per bone; SkinVertices applies these to
 * whole meshes, and BlendSkinMatrix gives the equivalent single matrix for one vertex.
 * ComputeSkinBoxes sorts the bind-pose vertices into boxes by bone, and SkinnedBounds moves those
 * boxes with a palette. The functions keep no state and share one rule for which weights count, so
 * a change to that rule belongs in all of them.
 */
#include "engine/render/Skinning.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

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
  // Normals take part only when there is one for each vertex; otherwise the output list is
  // emptied, which tells the caller there are none.
  const bool hasNormals = n.size() == v.size();
  positions.resize(v.size());
  normals.resize(hasNormals ? v.size() : 0);
  // Weights are matched to vertices by index, so a list of another length cannot be used and the
  // bind pose is copied through.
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
    // Weights 0.5 and 0.3 on valid bones and 0.2 on a missing one give used 0.8, so 0.2 of the
    // bind position is added. If the weights sum to more than 1, rest is 0 and the sum is not
    // scaled back.
    p += v[i] * rest;
    positions[i] = p;
    if (hasNormals) {
      q += n[i] * rest;
      // Opposing bone turns can cancel to a zero vector, which has no direction; the bind-pose
      // normal is kept then.
      normals[i] = q.sqrMagnitude() > 0.0f ? q.normalized() : n[i];
    }
  }
}

Matrix4x4 BlendSkinMatrix(const BoneWeight& w, const std::vector<Matrix4x4>& palette) {
  Matrix4x4 sum;
  // The sum has to start from zeros, whatever values a new Matrix4x4 holds.
  for (float& e : sum.m) e = 0.0f;
  float used = 0.0f;
  const int bones = static_cast<int>(palette.size());
  for (int k = 0; k < 4; ++k) {
    const float weight = w.weight[static_cast<size_t>(k)];
    const int b = w.bone[static_cast<size_t>(k)];
    if (weight <= 0.0f || b < 0 || b >= bones) continue;
    const Matrix4x4& m = palette[static_cast<size_t>(b)];
    for (int i = 0; i < 16; ++i) sum.m[i] += m.m[i] * weight;
    used += weight;
  }
  const float rest = std::max(0.0f, 1.0f - used);
  // Adding to the diagonal adds rest times the identity. The last element is included: with 0.8
  // claimed, palette matrices ending in 1 contribute 0.8 and rest brings it to 1.
  for (int i = 0; i < 4; ++i) sum(i, i) += rest;
  return sum;
}

void ComputeSkinBoxes(const Mesh& source, int boneCount, SkinBoxes& out) {
  const std::vector<Vector3>& v = source.vertices();
  const std::vector<BoneWeight>& w = source.boneWeights();
  const size_t bones = static_cast<size_t>(std::max(boneCount, 0));
  out.bones.assign(bones, Bounds());
  out.used.assign(bones, false);
  out.rest = Bounds();
  out.hasRest = false;
  auto grow = [](Bounds& box, bool& any, const Vector3& p) {
    if (any) {
      box.Encapsulate(p);
    } else {
      // The first point makes a box of zero size at that point, so the origin is not included by
      // accident.
      box = Bounds(p, Vector3::zero());
      any = true;
    }
  };
  for (size_t i = 0; i < v.size(); ++i) {
    float used = 0.0f;
    if (w.size() == v.size()) {
      for (int k = 0; k < 4; ++k) {
        const float weight = w[i].weight[static_cast<size_t>(k)];
        const int b = w[i].bone[static_cast<size_t>(k)];
        if (weight <= 0.0f || b < 0 || static_cast<size_t>(b) >= bones) continue;
        // std::vector<bool> cannot give out a bool&, so the flag goes through a local copy and is
        // written back.
        bool any = out.used[static_cast<size_t>(b)];
        grow(out.bones[static_cast<size_t>(b)], any, v[i]);
        out.used[static_cast<size_t>(b)] = any;
        used += weight;
      }
    }
    // The tolerance stops rounding in weights that should sum to 1 from putting a vertex in the
    // rest box. When the weight list does not match the vertices, used stays 0 and every vertex
    // goes there.
    if (used < 1.0f - 1e-6f) grow(out.rest, out.hasRest, v[i]);
  }
}

Bounds SkinnedBounds(const SkinBoxes& boxes, const std::vector<Matrix4x4>& palette) {
  Bounds result;
  bool any = false;
  auto add = [&](const Bounds& b) {
    if (any) {
      result.Encapsulate(b);
    } else {
      result = b;
      any = true;
    }
  };
  if (boxes.hasRest) add(boxes.rest);
  // Unused bones are skipped because their default boxes would pull the origin into the result.
  for (size_t i = 0; i < boxes.bones.size() && i < palette.size(); ++i)
    if (boxes.used[i]) add(detail::TransformBounds(boxes.bones[i], palette[i]));
  return result;
}

}  // namespace sc
