/*
 * Checks how a mesh built by a NavMeshSurface takes over queries from the scene-wide mesh and
 * hands them back. The surface gathers only tagged objects below its own object, while
 * NavMesh::Build takes them from the whole scene. Both meshes can exist together, with the newest
 * one answering, so the tests probe points that only one of them covers. Agents are moved along
 * whenever the serving mesh changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace sc {
namespace {

class NavMeshSurfaceTest : public test::NavFixture {
 protected:
  // True when the serving mesh, whichever that is, has a point of any area within 1 m.
  static bool OnMesh(const Vector3& p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 1, NavMesh::AllAreas);
  }
};

TEST_F(NavMeshSurfaceTest, BuildsFromItsSubTreeAndHandsBackTheSceneMesh) {
  Slab("City", 0, 0, 20, 20);
  GameObject* track = GameObject::Create("Track");
  auto* surface = track->AddComponent<NavMeshSurface>();
  // Slab sets the world position after parenting, so the road is centred at x = 100 wherever its
  // parent stands.
  Slab("Road", 100, 0, 20, 20, 0, 1, 0, track->transform());
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_TRUE(OnMesh({0, 0, 0}));
  EXPECT_TRUE(OnMesh({100, 0, 0})) << "the scene build takes every tagged object";

  // Tagged but not a child of the track, so it would show up if the surface gathered from the
  // whole scene.
  Slab("Outside", 200, 0, 20, 20);
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(surface->hasData());
  EXPECT_TRUE(OnMesh({100, 0, 0}));
  EXPECT_FALSE(OnMesh({0, 0, 0})) << "the newest mesh serves queries";
  EXPECT_FALSE(OnMesh({200, 0, 0})) << "only the surface's own sub-tree";

  GameObject* racerObject = GameObject::Create("Racer");
  racerObject->transform()->position({95, 0, 0});
  NavMeshAgent* racer = racerObject->AddComponent<NavMeshAgent>();
  EXPECT_TRUE(racer->isOnNavMesh());

  // The racer stands on the mesh being removed; at x = 95 the scene mesh has road too, so it can
  // be placed again.
  surface->RemoveData();
  EXPECT_FALSE(surface->hasData());
  EXPECT_TRUE(OnMesh({0, 0, 0}));
  EXPECT_TRUE(racer->isOnNavMesh()) << "re-placed on the scene mesh, which also has the road";

  // Built again so that destroying the track has a mesh to take away.
  ASSERT_TRUE(surface->BuildNavMesh());
  DestroyImmediate(track);
  EXPECT_TRUE(OnMesh({0, 0, 0})) << "a destroyed surface's mesh goes with it";
}

TEST_F(NavMeshSurfaceTest, FailedBuildKeepsTheSurfaceMesh) {
  GameObject* arena = GameObject::Create("Arena");
  auto* surface = arena->AddComponent<NavMeshSurface>();
  {
    LogCapture log;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshSurface on 'Arena': NavMesh: no navigation geometry"));
  }
  EXPECT_FALSE(surface->hasData());

  NavMeshSourceTag* floor = Slab("Floor", 0, 0, 10, 10, 0, 1, 0, arena->transform());
  ASSERT_TRUE(surface->BuildNavMesh());
  // Either change alone spoils the build: the surface has no other geometry, and a cell size must
  // be positive.
  floor->ignore = true;
  surface->settings.cellSize = -1;
  LogCapture log;
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_TRUE(surface->hasData());
  EXPECT_TRUE(OnMesh({0, 0, 0}));

  arena->SetActive(false);
  EXPECT_FALSE(surface->hasData()) << "a disabled surface leaves the queries";
  // This test never builds a scene mesh, so nothing remains to answer once the surface is off.
  EXPECT_FALSE(NavMesh::hasData());
}

}  // namespace
}  // namespace sc
