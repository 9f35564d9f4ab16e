#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/MeshSlicer.h"
#include "tests/game/combat/SliceShapes.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

using namespace slicetest;

// A U of unit cells standing in the xy plane, open at the top: cut across both arms.
SliceMesh UShape() {
  Voxels v(3, 3, 1);
  for (int y = 0; y < 3; ++y) {
    v.Set(0, y, 0);
    v.Set(2, y, 0);
  }
  v.Set(1, 0, 0);
  return v.Surface();
}

// A 3 x 3 slab, one cell thick in y, with the middle cell missing: a square hole through it.
SliceMesh HoledSlab() {
  Voxels v(3, 1, 3);
  for (int x = 0; x < 3; ++x)
    for (int z = 0; z < 3; ++z)
      if (x != 1 || z != 1) v.Set(x, 0, z);
  return v.Surface();
}

SliceMesh Ring() { return Torus(1.f, 0.3f, 16, 8); }

// The cube without its top face.
SliceMesh OpenBox() {
  SliceMesh m = Cube();
  std::vector<uint32_t> kept;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    bool top = true;
    for (int k = 0; k < 3; ++k) top &= m.positions[m.indices[t + k]].y > 0.4f;
    if (!top) kept.insert(kept.end(), m.indices.begin() + long(t), m.indices.begin() + long(t) + 3);
  }
  m.indices = kept;
  return m;
}

// The cube with a zero-area triangle along one split edge (so the split stays closed) and a
// triangle with two corners on one vertex.
SliceMesh CubeWithZeroAreaTriangles() {
  SliceMesh m = Cube();
  // The +x face's first triangle (a, b, c) uses the edge a-b, from (0.5,-0.5,-0.5) up to
  // (0.5,0.5,-0.5); the -z face has b-a. Put a vertex in the middle of a-b on the +x side.
  const uint32_t a = m.indices[0], b = m.indices[1], c = m.indices[2];
  const uint32_t mid = static_cast<uint32_t>(m.positions.size());
  const Vector3 p = (m.positions[a] + m.positions[b]) * 0.5f;
  m.positions.push_back(p);
  m.normals.push_back(m.normals[a]);
  m.uvs.push_back(Vector2(p.x + p.z, p.y));
  m.colors.push_back(Gradient(p));
  m.indices[1] = mid;  // (a, mid, c)
  m.indices.insert(m.indices.end(), {mid, b, c});
  m.indices.insert(m.indices.end(), {b, mid, a});  // zero area: closes a-mid-b against b-a
  m.indices.insert(m.indices.end(), {a, a, c});    // two corners at one vertex
  return m;
}

struct CutCase {
  const char* name;
  std::function<SliceMesh()> mesh;
  Plane plane;
  int back, front;  // pieces on each side
  double backVolume, frontVolume;
  bool closed;            // caps expected (closed input)
  bool caps;              // the cut makes caps (whose normals and UVs are checked)
  bool zeroArea = false;  // the input has zero-area triangles
};

class MeshSlicerCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MeshSlicerCutTest, PiecesVolumesAndAttributes) {
  const CutCase& c = GetParam();
  const SliceMesh mesh = c.mesh();
  ASSERT_EQ(MeshSlicer::IsClosed(mesh), c.closed);
  const SliceResult r = MeshSlicer::Cut(mesh, c.plane);

  int back = 0, front = 0;
  double backVolume = 0, frontVolume = 0;
  for (size_t k = 0; k < r.pieces.size(); ++k) {
    (r.front[k] ? front : back)++;
    (r.front[k] ? frontVolume : backVolume) += MeshSlicer::Volume(r.pieces[k]);
    EXPECT_EQ(MeshSlicer::IsClosed(r.pieces[k]), c.closed) << "piece " << k;
  }
  EXPECT_EQ(back, c.back);
  EXPECT_EQ(front, c.front);
  EXPECT_EQ(r.capped, c.closed);
  EXPECT_NEAR(backVolume, c.backVolume, 1e-5);
  EXPECT_NEAR(frontVolume, c.frontVolume, 1e-5);
  EXPECT_EQ(CheckCut(mesh, c.plane, r), "");
  // No slivers: a plane through vertices, edges or faces leaves no near-flat triangles
  // (unless the input had them).
  if (!c.zeroArea)
    for (const SliceMesh& m : r.pieces)
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                      &d = m.positions[m.indices[t + 2]];
        EXPECT_GT(Vector3::Cross(b - a, d - a).magnitude(), 1e-3f) << "triangle " << t / 3;
      }

  // Cap vertices face out of their piece and are mapped flat: UV distances are the distances.
  if (!c.caps) return;
  const Vector3 n = c.plane.normal;
  int capTriangles = 0;
  for (size_t k = 0; k < r.pieces.size(); ++k) {
    const SliceMesh& m = r.pieces[k];
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      bool inPlane = true;
      for (int j = 0; j < 3; ++j)
        inPlane &= std::fabs(c.plane.GetDistanceToPoint(m.positions[m.indices[t + j]])) < 1e-5f;
      if (!inPlane) continue;
      ++capTriangles;
      for (int j = 0; j < 3; ++j) {
        const uint32_t i = m.indices[t + j], o = m.indices[t + (j + 1) % 3];
        EXPECT_EQ(m.normals[i], r.front[k] ? -n : n);
        EXPECT_NEAR((m.uvs[i] - m.uvs[o]).magnitude(),
                    (m.positions[i] - m.positions[o]).magnitude(), 1e-5f);
      }
    }
  }
  EXPECT_GT(capTriangles, 0);
}

const double kRingVolume = [] { return MeshSlicer::Volume(Ring()); }();

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshSlicerCutTest,
    ::testing::Values(
        CutCase{"CubeThroughTheMiddle", Cube, Plane(Vector3::up(), Vector3(0, 0.1f, 0)), 1, 1, 0.6,
                0.4, true, true},
        // x + y + z = -0.5 runs through three corners and cuts off the fourth's tetrahedron.
        CutCase{"CubeThroughThreeVertices", Cube,
                Plane(Vector3::one(), Vector3(0.5f, -0.5f, -0.5f)), 1, 1, 1.0 / 6, 5.0 / 6, true,
                true},
        // x + 2y + 4z = -2.5 touches one corner and cuts off a tetrahedron of 1 x 1/2 x 1/4.
        CutCase{"CubeThroughOneVertex", Cube, Plane(Vector3(1, 2, 4), Vector3(0.5f, -0.5f, -0.5f)),
                1, 1, 1.0 / 48, 47.0 / 48, true, true},
        CutCase{"CubeAlongItsTopFace", Cube, Plane(Vector3::up(), Vector3(0, 0.5f, 0)), 1, 0, 1, 0,
                true, false},
        CutCase{"CubeAlongItsTopFaceFromBelow", Cube, Plane(Vector3::down(), Vector3(0, 0.5f, 0)),
                0, 1, 0, 1, true, false},
        CutCase{"CubeAlongAnEdge", Cube, Plane(Vector3(1, 1, 0), Vector3(0.5f, 0.5f, 0)), 1, 0, 1,
                0, true, false},
        CutCase{"CubeMissedAbove", Cube, Plane(Vector3::up(), Vector3(0, 3, 0)), 1, 0, 1, 0, true,
                false},
        CutCase{"CubeMissedBelow", Cube, Plane(Vector3::up(), Vector3(0, -3, 0)), 0, 1, 0, 1, true,
                false},
        CutCase{"SubdividedBoxThroughARowOfVertices",
                [] { return Box(Vector3(-1, -1, -1), Vector3(1, 1, 1), 4); },
                Plane(Vector3::right(), Vector3(0.5f, 0, 0)), 1, 1, 6, 2, true, true},
        CutCase{"RingAcrossItsHole", Ring, Plane(Vector3::up(), Vector3::zero()), 1, 1,
                kRingVolume / 2, kRingVolume / 2, true, true},
        CutCase{"UAcrossBothArms", UShape, Plane(Vector3::up(), Vector3(0, 1.5f, 0)), 1, 2, 4, 3,
                true, true},
        CutCase{"SlabThroughItsHole", HoledSlab, Plane(Vector3::up(), Vector3(0, 0.5f, 0)), 1, 1, 4,
                4, true, true},
        // Open volumes are measured from the origin: the bottom (1/6) and the sides' lower
        // halves (1/12 each) below, the sides' upper halves above.
        CutCase{"OpenBoxIsCutWithoutCaps", OpenBox, Plane(Vector3::up(), Vector3::zero()), 1, 1,
                0.5, 1.0 / 3, false, false},
        // y + 0.3z = -0.2 crosses the zero-area triangle's edge; below it lies 0.3 of the cube.
        CutCase{"ZeroAreaTrianglesAcrossTheCut", CubeWithZeroAreaTriangles,
                Plane(Vector3(0, 1, 0.3f), Vector3(0, -0.2f, 0)), 1, 1, 0.3, 0.7, true, true,
                true}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(MeshSlicerTest, RingCapsAreAnnuliOfTheRightArea) {
  const int segments = 16;
  const SliceResult r = MeshSlicer::Cut(Ring(), Plane(Vector3::up(), Vector3::zero()));
  ASSERT_EQ(r.pieces.size(), 2u);
  // The section is the ring between two regular 16-gons of radius 1.3 and 0.7.
  const double pi = 3.141592653589793;
  const double want = segments / 2.0 * std::sin(2 * pi / segments) * (1.3 * 1.3 - 0.7 * 0.7);
  for (size_t k = 0; k < 2; ++k) {
    const SliceMesh& m = r.pieces[k];
    double area = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                    &c = m.positions[m.indices[t + 2]];
      if (std::fabs(a.y) > 1e-5f || std::fabs(b.y) > 1e-5f || std::fabs(c.y) > 1e-5f) continue;
      area += 0.5 * Vector3::Cross(b - a, c - a).magnitude();
    }
    EXPECT_NEAR(area, want, 1e-5) << "piece " << k;
  }
}

TEST(MeshSlicerTest, OpenMeshWarningIsWrittenOncePerProcess) {
  detail::ResetSlicerWarnings();
  LogCapture log;
  MeshSlicer::Cut(OpenBox(), Plane(Vector3::up(), Vector3::zero()));
  MeshSlicer::Cut(OpenBox(), Plane(Vector3::up(), Vector3(0, 0.2f, 0)));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "MeshSlicer : a mesh that is not closed was cut without a cap");
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
}

TEST(MeshSlicerTest, BadInputGivesNoPiecesAndOneLine) {
  const float nan = std::nanf("");
  SliceMesh nanVertex = Cube();
  nanVertex.positions[3].y = nan;
  SliceMesh badIndex = Cube();
  badIndex.indices[4] = 999;
  const struct {
    const char* name;
    SliceMesh mesh;
    Plane plane;
    const char* line;
  } cases[] = {
      {"NaN plane normal", Cube(),
       [&] {
         Plane p;
         p.normal.x = nan;
         return p;
       }(),
       "not finite"},
      {"NaN plane distance", Cube(),
       [&] {
         Plane p;
         p.distance = nan;
         return p;
       }(),
       "not finite"},
      {"infinite plane distance", Cube(),
       [&] {
         Plane p;
         p.distance = INFINITY;
         return p;
       }(),
       "not finite"},
      {"NaN position", nanVertex, Plane(Vector3::up(), 0.f), "not finite"},
      {"zero normal", Cube(),
       [] {
         Plane p;
         p.normal = Vector3::zero();
         return p;
       }(),
       "no normal"},
      {"index past the vertices", badIndex, Plane(Vector3::up(), 0.f), "past the mesh's vertices"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const SliceResult r = MeshSlicer::Cut(c.mesh, c.plane);
    EXPECT_TRUE(r.pieces.empty()) << c.name;
    EXPECT_TRUE(r.front.empty()) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_NE(log.lines()[0].text.find(c.line), std::string::npos) << log.lines()[0].text;
  }
}

TEST(MeshSlicerTest, EmptyMeshGivesNoPieces) {
  LogCapture log;
  EXPECT_TRUE(MeshSlicer::Cut(SliceMesh(), Plane(Vector3::up(), 0.f)).pieces.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(MeshSlicerTest, MissedMeshComesBackAsItWas) {
  SliceMesh two = Cube();
  SliceMesh other = Cube();
  Move(other, Quaternion::identity(), 1, Vector3(3, 0, 0));
  Append(two, other);
  const SliceResult r = MeshSlicer::Cut(two, Plane(Vector3::up(), Vector3(0, 5, 0)));
  // Two separate cubes, but nothing was cut: one piece, untouched.
  ASSERT_EQ(r.pieces.size(), 1u);
  EXPECT_FALSE(r.front[0]);
  EXPECT_EQ(r.pieces[0].indices, two.indices);
  EXPECT_EQ(r.pieces[0].positions, two.positions);
}

TEST(MeshSlicerTest, SeparateShellsBecomeSeparatePieces) {
  SliceMesh two = Cube();
  SliceMesh other = Cube();
  Move(other, Quaternion::identity(), 1, Vector3(3, 0, 0));
  Append(two, other);
  const SliceResult r = MeshSlicer::Cut(two, Plane(Vector3::up(), Vector3::zero()));
  ASSERT_EQ(r.pieces.size(), 4u);
  for (const SliceMesh& piece : r.pieces) EXPECT_NEAR(MeshSlicer::Volume(piece), 0.5, 1e-6);
}

// A result reused from cut to cut holds exactly what a fresh cut gives: no piece, vertex or
// side left over from a larger cut before, and a piece of it may be the mesh cut next.
TEST(MeshSlicerTest, CuttingIntoAReusedResultMatchesAFreshCut) {
  SliceMesh two = Cube();
  SliceMesh other = Cube();
  Move(other, Quaternion::identity(), 1, Vector3(3, 0, 0));
  Append(two, other);
  const struct {
    const char* name;
    SliceMesh mesh;
    Plane plane;
  } cuts[] = {
      {"four pieces", two, Plane(Vector3::up(), Vector3::zero())},
      {"two pieces, no colours",
       [] {
         SliceMesh m = Box(Vector3(-1, -1, -1), Vector3(1, 1, 1), 2);
         m.colors.clear();
         return m;
       }(),
       Plane(Vector3(1, 0.3f, 0), Vector3(0.2f, 0, 0))},
      {"missed: the mesh whole", Ring(), Plane(Vector3::up(), Vector3(0, 5, 0))},
      {"bad plane: nothing", Cube(), Plane(Vector3::zero(), 0.f)},
      {"the ring across its hole", Ring(), Plane(Vector3::up(), Vector3::zero())},
  };
  LogCapture log;
  SliceResult reused;
  for (const auto& c : cuts) {
    MeshSlicer::Cut(c.mesh, c.plane, reused);
    const SliceResult fresh = MeshSlicer::Cut(c.mesh, c.plane);
    ASSERT_EQ(reused.pieces.size(), fresh.pieces.size()) << c.name;
    EXPECT_EQ(reused.front, fresh.front) << c.name;
    EXPECT_EQ(reused.capped, fresh.capped) << c.name;
    for (size_t k = 0; k < fresh.pieces.size(); ++k) {
      EXPECT_EQ(reused.pieces[k].positions, fresh.pieces[k].positions) << c.name << " " << k;
      EXPECT_EQ(reused.pieces[k].normals, fresh.pieces[k].normals) << c.name << " " << k;
      EXPECT_EQ(reused.pieces[k].uvs, fresh.pieces[k].uvs) << c.name << " " << k;
      EXPECT_EQ(reused.pieces[k].indices, fresh.pieces[k].indices) << c.name << " " << k;
      EXPECT_EQ(reused.pieces[k].colors.size(), fresh.pieces[k].colors.size()) << c.name;
    }
  }
  // Cutting one of its own pieces into it.
  MeshSlicer::Cut(Cube(), Plane(Vector3::up(), Vector3::zero()), reused);
  ASSERT_EQ(reused.pieces.size(), 2u);
  const SliceMesh bottom = reused.pieces[0];
  MeshSlicer::Cut(reused.pieces[0], Plane(Vector3::right(), Vector3::zero()), reused);
  const SliceResult fresh = MeshSlicer::Cut(bottom, Plane(Vector3::right(), Vector3::zero()));
  ASSERT_EQ(reused.pieces.size(), fresh.pieces.size());
  for (size_t k = 0; k < fresh.pieces.size(); ++k) {
    EXPECT_EQ(reused.pieces[k].positions, fresh.pieces[k].positions);
    EXPECT_NEAR(MeshSlicer::Volume(reused.pieces[k]), 0.25, 1e-6);
  }
}

// The slicer remembers the mesh it welded last: a mesh that changed in place (a position
// moved, a triangle gone), or another check in between, must never see the old weld.
TEST(MeshSlicerTest, RecuttingAChangedMeshSeesTheChange) {
  const Plane plane(Vector3::up(), Vector3::zero());
  SliceMesh mesh = Box(Vector3(-1, -1, -1), Vector3(1, 1, 1), 2);
  LogCapture log;
  detail::ResetSlicerWarnings();
  const struct {
    const char* name;
    void (*change)(SliceMesh&);
    bool capped;
    double volume;  // of all pieces together
  } steps[] = {
      {"as built", [](SliceMesh&) {}, true, 8},
      {"the same again", [](SliceMesh&) {}, true, 8},
      {"lower half moved down",
       [](SliceMesh& m) {
         for (Vector3& p : m.positions)
           if (p.y < 0) p.y -= 1;
       },
       true, 12},
      {"a triangle gone", [](SliceMesh& m) { m.indices.resize(m.indices.size() - 3); }, false, 0},
      {"the triangle back",
       [](SliceMesh& m) {
         const SliceMesh fresh = Box(Vector3(-1, -2, -1), Vector3(1, 1, 1), 2);
         m.indices = fresh.indices;
       },
       true, 12},
      {"a position not finite", [](SliceMesh& m) { m.positions[0].x = NAN; }, false, -1},
      {"finite again", [](SliceMesh& m) { m.positions[0].x = -1; }, true, 12},
  };
  for (const auto& step : steps) {
    step.change(mesh);
    const bool closedBefore = MeshSlicer::IsClosed(mesh);
    const SliceResult r = MeshSlicer::Cut(mesh, plane);
    if (step.volume < 0) {
      EXPECT_TRUE(r.pieces.empty()) << step.name;
      continue;
    }
    EXPECT_EQ(closedBefore, step.capped) << step.name;
    EXPECT_EQ(r.capped, step.capped) << step.name;
    ASSERT_EQ(r.pieces.size(), 2u) << step.name;
    double volume = 0;
    for (const SliceMesh& piece : r.pieces) {
      volume += MeshSlicer::Volume(piece);
      EXPECT_EQ(MeshSlicer::IsClosed(piece), step.capped) << step.name;
    }
    if (step.capped) EXPECT_NEAR(volume, step.volume, 1e-5) << step.name;
  }
}

TEST(MeshSlicerTest, VolumeAndClosednessFollowTheEngineWinding) {
  // The engine's winding: RecalculateNormals gives outward normals for the cube's triangles.
  SliceMesh bare = Cube();
  bare.normals.clear();
  const MeshPtr mesh = MeshSlicer::ToMesh(bare);
  for (int i = 0; i < mesh->vertexCount(); ++i)
    EXPECT_GT(Vector3::Dot(mesh->normals()[size_t(i)], mesh->vertices()[size_t(i)]), 0.f);
  EXPECT_DOUBLE_EQ(MeshSlicer::Volume(bare), 1.0);
  EXPECT_TRUE(MeshSlicer::IsClosed(bare));

  SliceMesh flipped = Cube();
  Flip(flipped);
  EXPECT_DOUBLE_EQ(MeshSlicer::Volume(flipped), -1.0);
  EXPECT_TRUE(MeshSlicer::IsClosed(flipped));

  SliceMesh twice = Cube();
  twice.indices.insert(twice.indices.end(), twice.indices.begin(), twice.indices.begin() + 3);
  EXPECT_FALSE(MeshSlicer::IsClosed(twice));
  EXPECT_FALSE(MeshSlicer::IsClosed(OpenBox()));
  SliceMesh bad = Cube();
  bad.indices[0] = 1000;
  EXPECT_FALSE(MeshSlicer::IsClosed(bad));
  // Two cubes sharing one edge: that edge has four faces.
  Voxels edgeContact(2, 2, 1);
  edgeContact.Set(0, 0, 0);
  edgeContact.Set(1, 1, 0);
  EXPECT_FALSE(MeshSlicer::IsClosed(edgeContact.Surface()));
  // Meeting at one vertex only is closed.
  Voxels cornerContact(2, 2, 2);
  cornerContact.Set(0, 0, 0);
  cornerContact.Set(1, 1, 1);
  EXPECT_TRUE(MeshSlicer::IsClosed(cornerContact.Surface()));
  EXPECT_TRUE(MeshSlicer::IsClosed(CubeWithZeroAreaTriangles()));
  EXPECT_TRUE(MeshSlicer::IsClosed(SliceMesh()));
}

TEST(MeshSlicerTest, CenterOfMassIsTheVolumeCentre) {
  // A box from (0,0,0) to (2,1,1) with its -x face split finely (many vertices on one side).
  SliceMesh box = Box(Vector3::zero(), Vector3(2, 1, 1), 3);
  const Vector3 c = MeshSlicer::CenterOfMass(box);
  EXPECT_NEAR(c.x, 1.f, 1e-5f);
  EXPECT_NEAR(c.y, 0.5f, 1e-5f);
  EXPECT_NEAR(c.z, 0.5f, 1e-5f);
  const SliceResult r = MeshSlicer::Cut(Cube(), Plane(Vector3::up(), Vector3::zero()));
  EXPECT_NEAR(MeshSlicer::CenterOfMass(r.pieces[0]).y, -0.25f, 1e-5f);
}

TEST(MeshSlicerTest, CornerTouchingCubesCutThroughTheSharedVertex) {
  Voxels v(2, 2, 2);
  v.Set(0, 0, 0);
  v.Set(1, 1, 1);
  const SliceMesh mesh = v.Surface();
  const Plane plane(Vector3::up(), Vector3(0, 1, 0));
  const SliceResult r = MeshSlicer::Cut(mesh, plane);
  EXPECT_EQ(CheckCut(mesh, plane, r), "");
  ASSERT_EQ(r.pieces.size(), 2u);
}

// Random closed meshes (hulls, cell unions with holes and touching cells, rings, split boxes,
// buildings, hollows; moved and scaled) cut by random and degenerate planes, and a piece of
// each cut again. The fixed inputs are cases the fuzz target found (its bytes drive the same
// draws): a cap whose ring ran through a bridge's end twice made one diagonal twice over, or
// split a diagonal on one side only.
TEST(MeshSlicerTest, RandomCutsKeepEveryPromise) {
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    RandomSource src(seed);
    const std::string problem = CheckCutTwice(src);
    ASSERT_EQ(problem, "") << "seed " << seed;
  }
  const std::vector<std::vector<uint8_t>> found = {
      // A hollow box cut along an edge, a piece cut again through the pinched crease.
      {0x5b, 0x3d, 0x60, 0x60, 0x84, 0x84, 0x84, 0x84, 0x60, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x46, 0x00, 0xf7, 0x00, 0x6e, 0x00, 0x84, 0x84, 0x84, 0x84, 0x60,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0xf7, 0x00, 0x6e, 0x00, 0x00,
       0x7a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x00,
       0x5e, 0xdb, 0x28, 0x00, 0x00, 0x00, 0x00, 0xfe, 0x80, 0x00, 0x00, 0xaa, 0xff},
      // A building cut along an edge, a piece cut again: a cap with a hole.
      {0x27, 0xff, 0x41, 0x15, 0x34, 0x39, 0xfe, 0x7f, 0x00, 0x7c, 0x7c, 0x7c, 0x7c, 0x7c,
       0x7c, 0x7c, 0x00, 0xff, 0x2a, 0xff, 0x4d, 0xbf, 0xf7, 0x00, 0x06, 0xff, 0x19, 0x00,
       0x00, 0x00, 0xff, 0x95, 0xbf, 0xbf, 0xff, 0x61, 0x00, 0x00, 0xf7, 0x00, 0x06, 0xff,
       0x19, 0x00, 0x00, 0x00, 0xff, 0x95, 0xaf, 0xff, 0x00, 0x00, 0x86, 0x86, 0x86, 0x86,
       0x86, 0x86, 0x00, 0x00, 0x00, 0x00, 0x19, 0x00, 0x92, 0x00, 0x00, 0x00, 0xff, 0xff},
      // A hollow box cut along an edge, a piece cut again: a spike's triangle (the same pair
      // both ways round) taken for one of the two sides of a diagonal to split.
      {0x0a, 0xc4, 0x01, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x62,
       0x00, 0xbc, 0x40, 0x09, 0xff, 0x00, 0x40, 0x61, 0x00, 0x29, 0x69, 0x69, 0x69, 0x69,
       0x85, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x35, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0x39, 0xbd, 0xf9, 0x03, 0x39, 0x39, 0x3c, 0x00,
       0x00, 0x00, 0xff, 0xff, 0xfb, 0x5b, 0x00, 0x8a, 0xff, 0x24, 0x5c, 0x5b, 0x3a},
      // A hollow box beside a flat hull (not closed, so cut without caps): the hollow's wall
      // comes out as a piece of its own, facing inward, and is cut again.
      {0x8e, 0x03, 0xff, 0xff, 0xdc, 0x00, 0x00, 0xc0, 0x4b, 0x00, 0x96, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x4b, 0x2e, 0xfe, 0x40, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x4b, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x4b,
       0x2e, 0xfe, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xec, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xae, 0x41, 0xff, 0xff, 0xff, 0xdc, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x28, 0xbd, 0xae, 0x41, 0xff, 0xff, 0xff, 0xdc, 0x00, 0x00, 0xc0, 0x4b, 0x00,
       0x00, 0xc0, 0x4b, 0x2e, 0xfe, 0xff, 0xbd, 0x4b, 0xae, 0x40, 0x00, 0xff, 0xff, 0xc0,
       0xff, 0xff, 0xff, 0xc0, 0xff, 0xff, 0xff, 0xff, 0xc3, 0x4f, 0x2e, 0x29},
      {0x60, 0x1f, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x02, 0xc5, 0xff, 0x51, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0xff, 0xff, 0xff, 0xff, 0x04, 0x32, 0x00, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3e,
       0x6d, 0x0b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3e, 0xd8, 0x2d, 0x2d,
       0xf2, 0xf2, 0xf2, 0xf2, 0x2d, 0x2d, 0x2d, 0x2d, 0x2d, 0x2d, 0x66, 0x66, 0x66, 0x66,
       0x66, 0x66, 0x66, 0x66, 0x66, 0x60, 0x0a, 0x01, 0x00, 0xff, 0xf7, 0xff, 0x30, 0x5f,
       0x00, 0x00, 0xda, 0x29, 0x00, 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0xff, 0xff, 0xff, 0xff, 0x2a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0x00, 0xfc, 0x1a, 0x21, 0xff, 0x20, 0xff, 0xf7, 0xff, 0x30, 0x5f, 0x00, 0x00, 0xda,
       0x29, 0x00, 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xd8, 0xd8, 0xd8, 0xd8},
  };
  for (size_t k = 0; k < found.size(); ++k) {
    ByteSource src(found[k].data(), found[k].size());
    ASSERT_FALSE(src.Chance(15)) << "found case " << k << " reads as a raw mesh";
    EXPECT_EQ(CheckCutTwice(src), "") << "found case " << k;
  }
}

class MeshSlicerSpawnTest : public test::EngineFixture {};

TEST_F(MeshSlicerSpawnTest, PieceGetsBodyColliderAndPose) {
  GameObject* parent = GameObject::Create("Street");
  parent->transform()->position(Vector3(0, 0, 5));
  GameObject* building = GameObject::Create("Building", parent->transform());
  building->transform()->localPosition(Vector3(10, 0, 0));
  building->transform()->localRotation(Quaternion::Euler(0, 90, 0));
  building->transform()->localScale(Vector3(2, 2, 2));
  Rigidbody* source = building->AddComponent<Rigidbody>();
  source->velocity(Vector3(1, 0, 0));

  const SliceResult r = MeshSlicer::Cut(Cube(), Plane(Vector3::right(), Vector3::zero()));
  ASSERT_EQ(r.pieces.size(), 2u);
  ASSERT_FALSE(r.front[0]);
  auto material = std::make_shared<Material>("Brick");
  GameObject* piece = MeshSlicer::SpawnPiece(r.pieces[0], material, building->transform(), 3.f);

  // Half the cube, its centre at x = -0.25 locally; scale 2 makes the world volume 4.
  EXPECT_EQ(piece->transform()->parent(), parent->transform());
  EXPECT_LT((piece->transform()->position() -
             building->transform()->TransformPoint(Vector3(-0.25f, 0, 0)))
                .magnitude(),
            1e-4f);
  EXPECT_LT(Quaternion::Angle(piece->transform()->rotation(), building->transform()->rotation()),
            1e-3f);
  EXPECT_EQ(piece->transform()->localScale(), Vector3(2, 2, 2));
  Rigidbody* body = piece->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->mass(), 12.f, 1e-3f);
  EXPECT_LT((body->velocity() - Vector3(1, 0, 0)).magnitude(), 1e-4f);
  MeshFilter* filter = piece->GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->mesh, nullptr);
  EXPECT_EQ(filter->mesh->vertexCount(), int(r.pieces[0].positions.size()));
  const Vector3 centre = MeshSlicer::CenterOfMass(MeshSlicer::FromMesh(*filter->mesh));
  EXPECT_LT(centre.magnitude(), 1e-5f);
  EXPECT_EQ(piece->GetComponent<MeshRenderer>()->material(), material);
  EXPECT_FALSE(piece->GetComponent<MeshCollider>()->points().empty());

  // It falls under gravity.
  const float y0 = piece->transform()->position().y;
  Frames(20);
  EXPECT_LT(piece->transform()->position().y, y0 - 0.1f);
}

TEST_F(MeshSlicerSpawnTest, LargePiecesGetABoundedColliderAndFlatOnesTheLeastMass) {
  const SliceMesh building = BenchBuilding();
  const SliceResult r = MeshSlicer::Cut(building, Plane(Vector3(1, 0.2f, 0.1f), Vector3(7, 9, 6)));
  ASSERT_FALSE(r.pieces.empty());
  GameObject* piece = MeshSlicer::SpawnPiece(r.pieces[0], nullptr, nullptr, 2.f);
  EXPECT_LE(piece->GetComponent<MeshCollider>()->points().size(), 64u);
  EXPECT_GE(piece->GetComponent<MeshCollider>()->points().size(), 8u);
  EXPECT_NEAR(piece->GetComponent<Rigidbody>()->mass(), 2 * MeshSlicer::Volume(r.pieces[0]),
              1e-2 * MeshSlicer::Volume(r.pieces[0]));

  SliceMesh flat;
  flat.positions = {Vector3::zero(), Vector3::right(), Vector3::up()};
  flat.indices = {0, 1, 2, 0, 2, 1};
  GameObject* sheet = MeshSlicer::SpawnPiece(flat, nullptr, nullptr, 2.f);
  EXPECT_FLOAT_EQ(sheet->GetComponent<Rigidbody>()->mass(), 0.01f);
}

}  // namespace
}  // namespace sc
