#pragma once
// Flat-shaded triangle meshes made of closed solids, for the city's buildings and props.
//
//   MeshBuilder b(2);
//   b.Box(0, {0, 0.5f, 0}, {1, 1, 1}, Color::white());
//   b.Loft(rings, bands, {1, roof}, {1, roof});
//   MeshPtr mesh = b.Finish("Kiosk");
//
// Every solid is closed: with coincident positions welded, each edge is shared by exactly two
// triangles, once in each direction, so a mesh made only of solids can be sliced and capped.
// Triangles wind so that Cross(b - a, c - a) points out of the solid (clockwise seen from
// outside, as the engine's meshes are). Each face has its own vertices and normal; UVs are in
// units of `uvScale` metres (walls: along the ring and up; caps: x and z).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace sc::content::city {

// A horizontal outline of a loft: a convex polygon in (x, z), counter-clockwise seen from
// above (from +x toward +z), at height y. Every ring of a loft has the same number of points.
struct LoftRing {
  std::vector<Vector2> points;
  float y = 0;
};

// How a band of a loft (between two neighbouring rings) is painted: each segment of the band,
// point i to point i + 1, goes to sub-mesh `sub(i)` in `color`.
struct LoftBand {
  std::function<int(int segment)> sub;
  Color color = Color::white();
};

// A negative `sub` leaves the end open (ground pieces never seen from below).
struct LoftCap {
  int sub = 0;
  Color color = Color::white();
};

class MeshBuilder {
 public:
  explicit MeshBuilder(int subMeshes, float uvScale = 1.f);

  // Closed solids.
  void Box(int sub, const Vector3& center, const Vector3& size, const Color& color);
  // A box turned about +y by `heading` degrees around its centre.
  void TurnedBox(int sub, const Vector3& center, const Vector3& size, float heading,
                 const Color& color);
  // Any convex hexahedron: corners indexed by bits (1: +x side, 2: +y side, 4: +z side).
  void Hexahedron(int sub, const Vector3 (&corners)[8], const Color& color);
  // A box with every edge cut at 45 degrees by `bevel`.
  void BevelBox(int sub, const Vector3& center, const Vector3& size, float bevel,
                const Color& color);
  // A prism of `sides` around `axis` (unit), from `base` to base + axis * length.
  void Cylinder(int sub, const Vector3& base, const Vector3& axis, float radius, float length,
                int sides, const Color& color);
  // A solid of revolution about +y through `base`: profile (radius, height) pairs from the
  // bottom up. Radii may be 0 only at the two ends.
  void Lathe(int sub, const Vector3& base, const std::vector<Vector2>& profile, int sides,
             const Color& color, float twist = 0);
  // Rings joined by bands (band k between ring k and k + 1), closed by a cap at each end.
  void Loft(const std::vector<LoftRing>& rings, const std::vector<LoftBand>& bands,
            const LoftCap& bottom, const LoftCap& top);

  // A single flat face, for surfaces seen from one side only (markings, ground).
  void Quad(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
            const Color& color);
  void Triangle(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);

  int vertexCount() const { return static_cast<int>(positions_.size()); }
  MeshPtr Finish(std::string name) const;

 private:
  void Face(int sub, const std::vector<Vector3>& ring, const Color& color, const Vector3& normal,
            bool wallUv, float uOffset);

  int subMeshes_;
  float uvScale_;
  std::vector<Vector3> positions_, normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<std::vector<int>> indices_;
};

// Positions welded exactly (equal coordinates) and every edge shared by exactly two triangles,
// once in each direction: the mesh bounds a volume.
bool IsWatertight(const Mesh& mesh);
// Signed volume of a closed mesh (positive when its triangles face out).
double SignedVolume(const Mesh& mesh);

}  // namespace sc::content::city
