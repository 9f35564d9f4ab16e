// Fuzzes the mesh slicer. Most inputs pick a closed shape (hull, cell union with holes and
// touching cells, ring, split box, building, hollow box; moved, scaled, sometimes inside out,
// sometimes two apart) and a plane (random, through a vertex, along a face or an edge, missing
// it), cut it, cut one piece again as destruction does, and abort on any broken promise
// (closed halves, volumes summing to the input's, caps facing out, carried colours, no NaN).
// The rest read the bytes as a raw mesh (any numbers, any indices): those must not crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "tests/game/combat/SliceShapes.h"

namespace {

using namespace sc;
using namespace sc::slicetest;

void Fail(const std::string& what, const std::string& problem) {
  std::fprintf(stderr, "mesh slicer, %s: %s\n", what.c_str(), problem.c_str());
  std::abort();
}

float Float(Source& src) {
  const uint32_t bits = src.Next();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void RawMesh(Source& src) {
  SliceMesh m;
  const int n = src.Int(0, 24);
  for (int i = 0; i < n; ++i) {
    // Mostly small whole numbers (so that faces meet exactly), sometimes any float at all.
    float c[3];
    for (float& v : c) v = src.Chance(80) ? float(src.Int(-3, 3)) : Float(src);
    m.positions.push_back(Vector3(c[0], c[1], c[2]));
  }
  if (src.Chance(50)) m.colors.assign(m.positions.size(), Color(1, 0, 0, 1));
  if (src.Chance(50)) m.normals.assign(m.positions.size() + size_t(src.Int(0, 1)), Vector3::up());
  const int t = src.Int(0, 40);
  for (int i = 0; i < 3 * t; ++i) m.indices.push_back(uint32_t(src.Int(0, n + 1)));
  Plane plane;
  float nc[3];
  for (float& v : nc) v = src.Chance(90) ? float(src.Int(-2, 2)) : Float(src);
  plane.normal = Vector3(nc[0], nc[1], nc[2]);
  plane.distance = src.Chance(90) ? float(src.Int(-3, 3)) * 0.5f : Float(src);
  const SliceResult r = detail::CutMesh(m, plane);
  for (const SliceMesh& piece : r.pieces) {
    for (uint32_t i : piece.indices)
      if (i >= piece.positions.size()) Fail("raw mesh", "index past the vertices");
    for (const Vector3& p : piece.positions)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        Fail("raw mesh", "position not finite");
  }
  detail::MeshIsClosed(m);
  detail::MeshVolume(m);
  detail::MeshCenterOfMass(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sc::Log::echo(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSource src(data, size);
  if (src.Chance(15)) {
    RawMesh(src);
    return 0;
  }
  if (const std::string problem = CheckCutTwice(src); !problem.empty()) Fail("cut", problem);
  return 0;
}
