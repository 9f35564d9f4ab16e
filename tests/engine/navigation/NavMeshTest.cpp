/*
 * Exercises the static NavMesh interface: building from tagged objects or explicit sources, then
 * sampling points, planning paths and casting rays on the result. Each call works on one global
 * mesh, which the fixture clears before and after a test, so a test has to build before it can
 * expect hits. Slabs give known edges and heights, and the tolerances absorb voxel rounding and
 * the strip the agent radius removes along the borders. A failed build must leave the mesh before
 * it in service.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace sc {
namespace {

using test::NavFixture;

class NavMeshTest : public NavFixture {};

// Adds up the straight pieces between corners; starting at 1 makes a path with no corner or a
// single one measure 0.
float PathLength(const NavMeshPath& path) {
  float d = 0;
  for (size_t i = 1; i < path.corners().size(); ++i)
    d += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
  return d;
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointOnlyWithinTheDistance) {
  Slab("Ground", 0, 0, 20, 20);
  ASSERT_TRUE(NavMesh::Build());

  struct Case {
    Vector3 point;
    float maxDistance;
    bool hit;
    Vector3 expected;  // checked when hit, to within 0.35 m (voxel size, edge erosion)
  };
  // The slab ends at x = 10 and the mesh about 0.7 m earlier, at 9.3. From x = 12 that is 2.7 m,
  // which 3 m reaches and 2 m does not.
  const Case cases[] = {
      {{2, 1, 3}, 2.0f, true, {2, 0, 3}},      // above the ground
      {{2, 1, 3}, 0.9f, false, {}},            // above, but the surface is 1 m away
      {{2, -0.5f, 3}, 1.0f, true, {2, 0, 3}},  // inside the slab
      {{12, 0, 0}, 3.0f, true, {9.3f, 0, 0}},  // beside the edge, eroded by the radius
      {{12, 0, 0}, 2.0f, false, {}},           // beside the edge, too far
      {{0, 30, 0}, 10.0f, false, {}},          // high above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.point << " max " << c.maxDistance);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas), c.hit);
    // The flag in the result must agree with the return value, on a miss as well.
    EXPECT_EQ(hit.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_LT(Vector3::Distance(hit.position, c.expected), 0.35f) << hit.position;
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
    // The mask holds the area as a single bit, not as its index.
    EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkable);
  }
}

TEST_F(NavMeshTest, AreaMaskLimitsSamplesAndPaths) {
  const int mud = 5;
  Slab("Ground", 0, 0, 20, 20, 0, 1, NavMesh::kWalkable);
  // The mud covers x 10 to 30 and touches the ground at x = 10, so the two areas form one
  // connected mesh.
  Slab("Mud", 20, 0, 20, 20, 0, 1, mud);
  ASSERT_TRUE(NavMesh::Build());

  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({20, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << mud);
  // Clearing bit 5 shuts out the mud alone; the same mask still finds the ground at the origin.
  EXPECT_FALSE(NavMesh::SamplePosition({20, 0.5f, 0}, hit, 1, ~(1 << mud)));
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1, ~(1 << mud)));

  // Without the mud the far side cannot be reached: the path stops at the border.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // The end lies on the excluded mud, so the call fails outright. The path object still holds the
  // previous result, whose corners must be emptied too.
  EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {25, 0, 0}, ~(1 << mud), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners().empty());
}

TEST_F(NavMeshTest, PathsGoAroundNotWalkableObstacles) {
  Slab("Ground", 0, 0, 30, 30);
  Slab("Wall", 0, 0, 2, 16, 3.0f, 3.0f, NavMesh::kNotWalkable);
  ASSERT_TRUE(NavMesh::Build());

  NavMeshHit hit;
  // The wall's top is at y = 3, and 1.5 m does not reach the ground below, so a hit could only
  // come from the wall itself.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 3, 0}, hit, 1.5f, NavMesh::AllAreas))
      << "the wall's top is not part of the mesh";

  // The direct way would be 12 m. Each leg to the wall's end is 10 m, from sides of 6 and 8, so
  // with 0.5 m of slack the path must be longer than 19.5 m.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // Start, end and at least one turn between them.
  ASSERT_GE(path.corners().size(), 3u);
  EXPECT_NEAR(path.corners().front().x, -6, 0.1f);
  EXPECT_NEAR(path.corners().back().x, 6, 0.1f);
  // Around the 16 m wall: at least the two legs to its end.
  EXPECT_GT(PathLength(path), 2 * std::sqrt(6.0f * 6.0f + 8.0f * 8.0f) - 0.5f);
  // Only the inner corners are turns. Writing i + 1 < size, not i < size - 1, avoids unsigned
  // wrap-around on an empty list.
  for (size_t i = 1; i + 1 < path.corners().size(); ++i)
    EXPECT_GE(std::fabs(path.corners()[i].z), 8.0f) << "turns past the wall's end";
}

TEST_F(NavMeshTest, UnconnectedIslandGivesAPartialPath) {
  Slab("Start", 0, 0, 10, 10);
  // The island begins at x = 25 and the start slab ends at x = 5, leaving a gap of 20 m.
  Slab("Island", 30, 0, 10, 10);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshPath path;
  // A partial path still counts as success, so callers must read the status to learn whether the
  // goal is reached. Here the last corner stays on the start slab.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners().empty());
  EXPECT_LT(path.corners().back().x, 5.0f);
}

TEST_F(NavMeshTest, BadBuildsLogAnErrorAndKeepThePreviousMesh) {
  Slab("Ground", 0, 0, 20, 20);
  // This good mesh is the one each failed build below must leave in place.
  ASSERT_TRUE(NavMesh::Build());

  struct Case {
    const char* what;
    NavMeshBuildSettings settings;
    std::vector<NavMeshBuildSource> sources;
    const char* message;
  };
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0;
  NavMeshBuildSettings steep;
  steep.agentSlope = 90;
  NavMeshBuildSettings nanHeight;
  nanHeight.agentHeight = std::nanf("");
  const std::vector<NavMeshBuildSource> ground = {
      {{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, NavMesh::kWalkable}};
  // The first three cases pair good geometry with one bad setting; the others keep default
  // settings and spoil the sources. The last one is a valid triangle standing upright in the plane
  // z = 0, too steep to walk on.
  const Case cases[] = {
      {"zero cell size", zeroCell, ground, "cellSize"},
      {"vertical slope", steep, ground, "agentSlope"},
      {"NaN height", nanHeight, ground, "agentHeight"},
      {"no geometry", {}, {}, "no navigation geometry"},
      {"only obstacles", {}, {{ground[0].triangles, NavMesh::kNotWalkable}}, "no walkable"},
      {"area out of range", {}, {{ground[0].triangles, 32}}, "areas are 0..31"},
      {"broken triangle list", {}, {{{{0, 0, 0}, {1, 0, 0}}, 0}}, "multiple of 3"},
      {"walls only", {}, {{{{0, 0, 0}, {0, 5, 0}, {5, 0, 0}}, 0}}, "no walkable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(NavMesh::Build(c.settings, c.sources));
    // Exactly one error per failed build, so a fault is neither silent nor reported twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.message)) << (log.lines().empty() ? "" : log.lines()[0].text);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
  }
}

TEST_F(NavMeshTest, SceneBuildSkipsIgnoredDisabledAndInactiveSources) {
  Slab("Ground", 0, 0, 10, 10);
  // The slabs are 10 m wide and 20 m apart, so a 1 m sample at one centre cannot pick up a
  // neighbour.
  Slab("Ignored", 20, 0, 10, 10)->ignore = true;
  Slab("Disabled", 40, 0, 10, 10)->enabled(false);
  Slab("Inactive", 60, 0, 10, 10)->gameObject()->SetActive(false);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
  for (float x : {20.f, 40.f, 60.f})
    EXPECT_FALSE(NavMesh::SamplePosition({x, 0, 0}, hit, 1, NavMesh::AllAreas)) << x;
}

TEST_F(NavMeshTest, SourcesFollowTheirWorldTransform) {
  NavMeshSourceTag* ramp = Slab("Ramp", 0, 0, 20, 6);
  Transform* t = ramp->transform();
  // This also moves the box centre from y = -0.5 to the origin, so the top face is no longer at
  // height 0.
  t->SetPositionAndRotation({0, 0, 0}, Quaternion::Euler(0, 0, 20));
  ASSERT_TRUE(NavMesh::Build());
  // The mesh lies on the rotated top face, at either end of the ramp.
  const Vector3 n = t->up();
  // The box is 1 m thick, so the middle of its top face lies 0.5 along the local up axis.
  const Vector3 p0 = t->TransformPoint({0, 0.5f, 0});
  for (float x : {-5.0f, 5.0f}) {
    // Solves the plane equation n · (p - p0) = 0 for y at z = 0, where n.z is 0 because the tilt
    // is about z. At 20 degrees the two ends lie about 2.35 m and 1.29 m from height 0, on
    // opposite sides.
    const float y = p0.y - n.x * (x - p0.x) / n.y;
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({x, y + 1, 0}, hit, 2, NavMesh::AllAreas)) << x;
    EXPECT_NEAR(hit.position.y, y, 0.3f) << x;
    EXPECT_GT(std::fabs(y), 1.0f) << "the ramp should rise or fall toward each end";
  }
}

TEST_F(NavMeshTest, BoxCollidersOfATaggedObjectAreItsGeometry) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->position({0, -0.5f, 0});
  // One metre thick and centred at y = -0.5, so its top is at 0; it reaches x = 15, and the miss
  // at x = 25 is well clear of it.
  ground->AddComponent<BoxCollider>()->size({30, 1, 30});
  ground->AddComponent<BoxCollider>()->isTrigger(true);  // triggers are not walkable
  ground->AddComponent<NavMeshSourceTag>();
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({10, 1, -10}, hit, 2, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0, 0.3f);
  EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 0}, hit, 2, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, MeshTrianglesOfATaggedObjectAreItsGeometry) {
  auto quad = std::make_shared<Mesh>();
  quad->vertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
  // Two triangles sharing the diagonal from corner 0 to corner 2, wound the same way so that both
  // face up.
  quad->triangles({0, 1, 2, 0, 2, 3});
  GameObject* floor = GameObject::Create("Floor");
  // The vertices stay around the local origin, so a hit near (105, 2, 5) proves that the object's
  // transform was applied.
  floor->transform()->position({100, 2, 0});
  floor->AddComponent<MeshFilter>()->mesh = quad;
  floor->AddComponent<NavMeshSourceTag>();
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({105, 3, 5}, hit, 2, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 2, 0.3f);
}

TEST_F(NavMeshTest, RaycastStopsAtTheMeshEdge) {
  Slab("Ground", 0, 0, 20, 20);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  // The return value means blocked: false when the ray reaches its end, which is then the reported
  // position.
  EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 5, 0.05f);
  EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {30, 0, 0}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 9.3f, 0.35f);
  // The normal points back into the mesh, against a ray travelling along +x.
  EXPECT_NEAR(hit.normal.x, -1, 0.05f);
}

TEST_F(NavMeshTest, AreaNames) {
  NavMesh::SetAreaName(7, "Road");
  struct Case {
    const char* name;
    int area;
  };
  // Matching is case-sensitive, and a name that is not found gives -1, since 0 is a real area.
  for (const Case& c : {Case{"Walkable", 0}, Case{"Not Walkable", 1}, Case{"Jump", 2},
                        Case{"Road", 7}, Case{"walkable", -1}, Case{"", -1}}) {
    EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.area) << c.name;
  }
  LogCapture log;
  // Renaming built-in area 1 and setting a cost of 0.5 are both refused: each logs an error and
  // leaves the old value.
  NavMesh::SetAreaName(1, "Lava");
  NavMesh::SetAreaCost(3, 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
  EXPECT_EQ(NavMesh::GetAreaCost(3), 1.0f);
}

TEST_F(NavMeshTest, QueriesWithoutAMeshFindNothing) {
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::hasData());
  // Even a 100 m search finds nothing, as no mesh has been built since the fixture cleared it.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
}

}  // namespace
}  // namespace sc
