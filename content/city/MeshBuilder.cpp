/*
 * Builds solids as flat-shaded faces, gathers them in parallel vertex arrays with one index list
 * per sub mesh, and tests the finished result. Boxes go through Hexahedron, bevelled and turned
 * shapes become stacked rings for Loft, and every shape ends in Face, which does the actual
 * appending. Finish then turns the gathered arrays into a Mesh, so faces have to be added before
 * it is called. The two checks at the end work on such a Mesh by vertex position alone.
 */
#include "content/city/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace sc::content::city {
namespace {

constexpr float kPi = 3.14159265f;

// The result follows the winding: reversing the ring negates it. The shape methods rely on this
// when they compare a normal with an outward direction and flip both together.
Vector3 FaceNormal(const std::vector<Vector3>& ring) {
  // Newell's method: robust for any planar polygon.
  Vector3 n;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector3& a = ring[i];
    const Vector3& b = ring[(i + 1) % ring.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  // Points the way Cross(b - a, c - a) does: out of the solid.
  return n.normalized();
}

}  // namespace

// There must be at least one sub mesh, since Face clamps into 0 to subMeshes_ - 1, and uvScale
// must not be zero, since Face divides by it.
MeshBuilder::MeshBuilder(int subMeshes, float uvScale)
    : subMeshes_(subMeshes), uvScale_(uvScale), indices_(static_cast<size_t>(subMeshes)) {}

// Each call adds its own copy of the corners, even where faces meet, so every face keeps its own
// normal and colour and edges stay sharp. The ring must be convex, because it is cut into a fan
// from its first corner.
void MeshBuilder::Face(int sub, const std::vector<Vector3>& ring, const Color& color,
                       const Vector3& normal, bool wallUv, float uOffset) {
  const int base = vertexCount();
  const float s = 1.f / uvScale_;
  float along = uOffset;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector3& p = ring[i];
    positions_.push_back(p);
    normals_.push_back(normal);
    colors_.push_back(color);
    if (wallUv) {
      // Walls: u runs along the bottom edge, v up.
      if (i == 1 || i == 2) {
        const Vector3 d = ring[3] - ring[0];
        uvs_.push_back({(along + std::sqrt(d.x * d.x + d.z * d.z)) * s, p.y * s});
      } else {
        uvs_.push_back({along * s, p.y * s});
      }
    } else {
      // Taken from x and z as if projected from above, so the mapping follows position and not the
      // face: with uvScale 4, a point at x = 6, z = 2 gets (1.5, 0.5).
      uvs_.push_back({p.x * s, p.z * s});
    }
  }
  // An index outside the range lands in the nearest list instead of reaching past the vector.
  std::vector<int>& out = indices_[static_cast<size_t>(std::clamp(sub, 0, subMeshes_ - 1))];
  // A ring of n corners gives n - 2 triangles in the ring's own winding: four corners give (0, 1,
  // 2) and (0, 2, 3), each offset by base.
  for (size_t i = 1; i + 1 < ring.size(); ++i)
    out.insert(out.end(), {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
}

// The corner order alone decides which way the quad faces; unlike Hexahedron, nothing here turns
// it round.
void MeshBuilder::Quad(int sub, const Vector3& a, const Vector3& b, const Vector3& c,
                       const Vector3& d, const Color& color) {
  const std::vector<Vector3> ring{a, b, c, d};
  Face(sub, ring, color, FaceNormal(ring), false, 0);
}

void MeshBuilder::Triangle(int sub, const Vector3& a, const Vector3& b, const Vector3& c,
                           const Color& color) {
  const std::vector<Vector3> ring{a, b, c};
  Face(sub, ring, color, FaceNormal(ring), false, 0);
}

// Corner numbers are bit patterns: bit 0 picks the x side, bit 1 the y side and bit 2 the z side,
// as TurnedBox fills them. The solid should be convex, so that its corner average lies inside and
// can serve to tell outward from inward.
void MeshBuilder::Hexahedron(int sub, const Vector3 (&c)[8], const Color& color) {
  // Each face as a ring of corners, wound to face out of the solid.
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  Vector3 mid;
  for (const Vector3& p : c) mid += p;
  mid = mid / 8.f;
  for (const auto& f : kFaces) {
    std::vector<Vector3> ring{c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    Vector3 n = FaceNormal(ring);
    const Vector3 faceMid = (ring[0] + ring[1] + ring[2] + ring[3]) * 0.25f;
    // Mirrored corners reverse every winding in the table. Ring and normal are flipped together,
    // otherwise the triangles would face against their own normals.
    if (Vector3::Dot(n, faceMid - mid) < 0) {
      std::reverse(ring.begin(), ring.end());
      n = n * -1.f;
    }
    Face(sub, ring, color, n, false, 0);
  }
}

void MeshBuilder::Box(int sub, const Vector3& center, const Vector3& size, const Color& color) {
  TurnedBox(sub, center, size, 0, color);
}

// The size holds full extents and the heading is in degrees; at 90 the local +z side ends up
// facing +x.
void MeshBuilder::TurnedBox(int sub, const Vector3& center, const Vector3& size, float heading,
                            const Color& color) {
  const float rad = heading * kPi / 180.f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  Vector3 c[8];
  // For size (4, 2, 6), corner 5 has bits 0 and 2 set and starts as (2, -1, 3) before the turn.
  // This numbering must match the face table in Hexahedron.
  for (int i = 0; i < 8; ++i) {
    const float x = (i & 1 ? 0.5f : -0.5f) * size.x;
    const float y = (i & 2 ? 0.5f : -0.5f) * size.y;
    const float z = (i & 4 ? 0.5f : -0.5f) * size.z;
    // Yaw about +y: local +z turns toward +x.
    c[i] = center + Vector3{x * cs + z * sn, y, -x * sn + z * cs};
  }
  Hexahedron(sub, c, color);
}

void MeshBuilder::BevelBox(int sub, const Vector3& center, const Vector3& size, float bevel,
                           const Color& color) {
  const float hx = size.x * 0.5f, hy = size.y * 0.5f, hz = size.z * 0.5f;
  const float b = std::min({bevel, hx * 0.9f, hy * 0.45f, hz * 0.9f});
  // Gives an eight-cornered outline, a rectangle with its corners cut by b. The lowest and highest
  // rings are also inset by b, which slopes the outer bands; the middle band between the two
  // full-width rings stays upright. A bevel of zero would make neighbouring points coincide and
  // collapse triangles.
  auto ring = [&](float inset, float y) {
    const float x = hx - inset, z = hz - inset, c = b;
    LoftRing r;
    r.y = center.y + y;
    r.points = {{center.x - x + c, center.z - z}, {center.x + x - c, center.z - z},
                {center.x + x, center.z - z + c}, {center.x + x, center.z + z - c},
                {center.x + x - c, center.z + z}, {center.x - x + c, center.z + z},
                {center.x - x, center.z + z - c}, {center.x - x, center.z - z + c}};
    return r;
  };
  const LoftBand band{[sub](int) { return sub; }, color};
  Loft({ring(b, -hy), ring(0, -hy + b), ring(0, hy - b), ring(b, hy)}, {band, band, band},
       {sub, color}, {sub, color});
}

// Here base is the centre of the starting end, and the solid extends from it by length. The axis
// is normalised, so only its direction counts, but it must not be zero; sides must be at least 3.
void MeshBuilder::Cylinder(int sub, const Vector3& base, const Vector3& axis, float radius,
                           float length, int sides, const Color& color) {
  // Two vectors across the axis, so that (u, axis, w) is laid out like (x, y, z).
  const Vector3 a = axis.normalized();
  // The helper must not be nearly parallel to the axis, or the cross product would shrink toward
  // zero. A vertical axis therefore uses right, which gives w = +z and u = +x.
  const Vector3 helper = std::abs(a.y) < 0.9f ? Vector3::up() : Vector3::right();
  const Vector3 w = Vector3::Cross(helper, a).normalized();
  const Vector3 u = Vector3::Cross(a, w).normalized();
  std::vector<Vector3> bottom, top;
  for (int k = 0; k < sides; ++k) {
    // The half step centres the flat sides on u and w: four sides put the corners at 45, 135, 225
    // and 315 degrees.
    const float t = (k + 0.5f) * 2.f * kPi / sides;
    const Vector3 off = u * (std::cos(t) * radius) + w * (std::sin(t) * radius);
    bottom.push_back(base + off);
    top.push_back(base + off + a * length);
  }
  // Orientation decided from the geometry: a side face looks away from the axis.
  const Vector3 centre = base + a * (length * 0.5f);
  for (int k = 0; k < sides; ++k) {
    const int n = (k + 1) % sides;
    std::vector<Vector3> side{bottom[k], top[k], top[n], bottom[n]};
    Vector3 normal = FaceNormal(side);
    if (Vector3::Dot(normal, (side[0] + side[2]) * 0.5f - centre) < 0) {
      std::reverse(side.begin(), side.end());
      normal = normal * -1.f;
    }
    Face(sub, side, color, normal, false, 0);
  }
  // Both rings turn the same way round, so the cap from top first comes out facing back along the
  // axis and is reversed.
  for (int end = 0; end < 2; ++end) {
    std::vector<Vector3> cap = end ? top : bottom;
    Vector3 normal = FaceNormal(cap);
    const Vector3 out = end ? a : a * -1.f;
    if (Vector3::Dot(normal, out) < 0) {
      std::reverse(cap.begin(), cap.end());
      normal = normal * -1.f;
    }
    Face(sub, cap, color, normal, false, 0);
  }
}

// In the profile, x is the radius and y the height above base.y, listed from the bottom up as Loft
// expects. It must not be empty, because the band count is one less than the ring count. The twist
// is in radians and equal for all rings, so it turns the whole shape without spiralling it.
void MeshBuilder::Lathe(int sub, const Vector3& base, const std::vector<Vector2>& profile,
                        int sides, const Color& color, float twist) {
  // Zero radii at the ends become small caps: a point would make a fan of slivers whose edges
  // the watertight check (and the slicer) could not pair up.
  std::vector<LoftRing> rings;
  for (const Vector2& p : profile) {
    LoftRing r;
    r.y = base.y + p.y;
    const float radius = std::max(p.x, 0.02f);
    for (int k = 0; k < sides; ++k) {
      const float t = (k + 0.5f) * 2.f * kPi / sides + twist;
      r.points.push_back({base.x + std::cos(t) * radius, base.z + std::sin(t) * radius});
    }
    rings.push_back(std::move(r));
  }
  std::vector<LoftBand> bands(rings.size() - 1, LoftBand{[sub](int) { return sub; }, color});
  Loft(rings, bands, {sub, color}, {sub, color});
}

// Every ring needs as many points as the first, and the rings must come lowest first for the sides
// to face outward. At least one band is required; if there are fewer bands than gaps, the last one
// covers the rest. Fewer than two rings add nothing, and a cap with a negative sub is left out,
// leaving that end open.
void MeshBuilder::Loft(const std::vector<LoftRing>& rings, const std::vector<LoftBand>& bands,
                       const LoftCap& bottom, const LoftCap& top) {
  if (rings.size() < 2) return;
  const size_t n = rings.front().points.size();
  // Ring points are two-dimensional, so their y holds the z coordinate.
  auto at = [](const LoftRing& r, size_t i) { return Vector3{r.points[i].x, r.y, r.points[i].y}; };
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const LoftRing& lo = rings[k];
    const LoftRing& hi = rings[k + 1];
    const LoftBand& band = bands[std::min(k, bands.size() - 1)];
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const std::vector<Vector3> quad{at(lo, i), at(hi, i), at(hi, j), at(lo, j)};
      const Vector3 d = quad[3] - quad[0];
      const float len = std::sqrt(d.x * d.x + d.z * d.z);
      Face(band.sub(static_cast<int>(i)), quad, band.color, FaceNormal(quad), true, along);
      along += len;
    }
  }
  // Bottom cap looks down, top cap up: the rings run counter-clockwise seen from above.
  std::vector<Vector3> cap;
  if (bottom.sub >= 0) {
    for (size_t i = 0; i < n; ++i) cap.push_back(at(rings.front(), i));
    Face(bottom.sub, cap, bottom.color, Vector3::down(), false, 0);
  }
  if (top.sub >= 0) {
    cap.clear();
    // Walked backwards so that the winding agrees with the up normal; the decrement inside the
    // condition lets the unsigned index reach 0 without wrapping in the body.
    for (size_t i = n; i-- > 0;) cap.push_back(at(rings.back(), i));
    Face(top.sub, cap, top.color, Vector3::up(), false, 0);
  }
}

MeshPtr MeshBuilder::Finish(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->vertices(positions_);
  mesh->normals(normals_);
  mesh->colors(colors_);
  mesh->uv(uvs_);
  // Only empty lists at the end are dropped, so the remaining sub mesh numbers do not shift. If
  // only lists 0 and 2 of 5 hold triangles, three remain and number 1 stays empty.
  int used = subMeshes_;
  while (used > 1 && indices_[static_cast<size_t>(used - 1)].empty()) --used;
  mesh->subMeshCount(used);
  for (int s = 0; s < used; ++s) mesh->SetTriangles(indices_[static_cast<size_t>(s)], s);
  return mesh;
}

namespace {

using Key = std::tuple<float, float, float>;

// Compares exact coordinates with no tolerance, so neighbouring faces must compute a shared corner
// to the same float values.
Key KeyOf(const Vector3& v) { return {v.x, v.y, v.z}; }

// Passes positions, not indices, because Face stores a shared corner several times under different
// indices.
template <class F>
void ForEachTriangle(const Mesh& mesh, F&& f) {
  const auto& v = mesh.vertices();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& t = mesh.GetTriangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3)
      f(v[static_cast<size_t>(t[i])], v[static_cast<size_t>(t[i + 1])],
        v[static_cast<size_t>(t[i + 2])]);
  }
}

}  // namespace

// Every directed edge must occur once and its reverse once, which holds when each edge joins two
// triangles of matching winding. Two solids that share an identical edge fail, as its count
// becomes 2. A mesh without triangles passes, and so does one turned inside out, which
// SignedVolume shows by a negative result.
bool IsWatertight(const Mesh& mesh) {
  std::map<Key, int> ids;
  auto id = [&](const Vector3& p) {
    // A new position gets the next number, counting from 0; a known one keeps its number because
    // emplace leaves the existing entry alone.
    auto [it, added] = ids.emplace(KeyOf(p), static_cast<int>(ids.size()));
    return it->second;
  };
  std::map<std::pair<int, int>, int> edges;
  bool ok = true;
  ForEachTriangle(mesh, [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    const int ia = id(a), ib = id(b), ic = id(c);
    if (ia == ib || ib == ic || ia == ic) {
      ok = false;  // a collapsed triangle
      return;
    }
    ++edges[{ia, ib}];
    ++edges[{ib, ic}];
    ++edges[{ic, ia}];
  });
  if (!ok) return false;
  for (const auto& [e, count] : edges) {
    if (count != 1) return false;
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != 1) return false;
  }
  return true;
}

// Sums the signed tetrahedra between the origin and each triangle. For the corner tetrahedron with
// unit edges along the axes, only the slanted face contributes, giving 1/6. The sum is a true
// volume only for a closed mesh, and it is positive when the faces point outward.
double SignedVolume(const Mesh& mesh) {
  double v = 0;
  ForEachTriangle(mesh, [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 cr = Vector3::Cross(b, c);
    v += static_cast<double>(Vector3::Dot(a, cr)) / 6.0;
  });
  return v;
}

}  // namespace sc::content::city
