/*
 * Drives navigation agents over small box-built meshes and checks where they go, what they report
 * and when they join or leave the mesh. The usual order is slabs, NavMesh::Build, agents, a
 * destination, then simulated time through Frames or Seconds before the state is read. The mesh is
 * global, so building or clearing it acts at once on agents that already exist, and several checks
 * run with no frame in between to prove it. Distances are compared with tolerances because a built
 * mesh only approximates the slabs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace sc {
namespace {

class NavMeshAgentTest : public test::NavFixture {
 protected:
  // The transform is placed before the component is added because tests read isOnNavMesh straight
  // after this call, with no frame between. Added first, the agent would look for the mesh from
  // the object's starting position instead of `at`.
  static NavMeshAgent* Agent(const Vector3& at, const char* name = "Agent") {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    return go->AddComponent<NavMeshAgent>();
  }
  // Height is left out so that the mesh's vertical error, allowed up to 0.25 m below, does not
  // count against arrival.
  static float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
  }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndStopsWithinTheStoppingDistance) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
  };
  // The third case differs from the second only in braking, so it gets the upper distance limit
  // but not the lower one.
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
    // Fixture setup runs once per test, not per case, so the loop clears the previous agent, slab
    // and mesh itself.
    Engine::Reset();
    NavMesh::Clear();
    Slab("Ground", 0, 0, 40, 10);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* agent = Agent({-15, 0, 0});
    agent->stoppingDistance = c.stoppingDistance;
    agent->autoBraking = c.autoBraking;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal(15, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Planning may finish inside the call or be left for the next frame; both are accepted here,
    // but one frame later the path must be ready.
    EXPECT_TRUE(agent->pathPending() || agent->hasPath());

    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The way is a straight line from x = -15 to x = 15, hence 30 m.
    EXPECT_NEAR(agent->remainingDistance(), 30, 0.5f);
    // Covering 30 m in this time needs an average of only 2 m/s.
    Seconds(15);

    const Vector3 p = agent->transform()->position();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    // With a stopping distance of 2 the agent may rest at most 2.06 m from the goal; with 0 it
    // must come within 6 cm.
    EXPECT_LE(FlatDistance(p, goal), c.stoppingDistance + 0.06f) << p;
    EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 0.06f);
    // A braking agent must not run on past its stopping distance either, so for 2 m it has to rest
    // between 1.7 and 2.06 m away.
    if (c.stoppingDistance > 0 && c.autoBraking) {
      EXPECT_GE(FlatDistance(p, goal), c.stoppingDistance - 0.3f) << "braked to its stop: " << p;
    }
    EXPECT_NEAR(p.y, 0, 0.25f);
    EXPECT_NEAR(p.z, 0, 0.1f);
    Seconds(1);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), p), 1e-3f) << "stays put";
  }
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsTheAgentOnItsPathUntilCleared) {
  Slab("Ground", 0, 0, 40, 10);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* agent = Agent({-15, 0, 0});
  ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
  Seconds(1);
  const float before = agent->transform()->position().x;
  // At least 1 m covered from x = -15 shows that the stop below acts on a moving agent.
  EXPECT_GT(before, -14.0f);

  agent->isStopped(true);
  Seconds(1);  // braking
  // Sampled only after the braking second, since the agent may still slide while it slows down.
  const Vector3 halted = agent->transform()->position();
  Seconds(2);
  EXPECT_LT(Vector3::Distance(agent->transform()->position(), halted), 1e-3f);
  EXPECT_LT(agent->velocity().magnitude(), 0.01f);
  EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its path";
  // More than 15 m of path remain, so the agent stands still because of isStopped and not because
  // it arrived.
  EXPECT_LT(halted.x, 0.0f);

  // No new SetDestination follows: clearing the flag alone must resume the kept path.
  agent->isStopped(false);
  Seconds(15);
  EXPECT_LT(FlatDistance(agent->transform()->position(), {15, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, WalksAroundAnObstacle) {
  Slab("Ground", 0, 0, 30, 30);
  // The wall stands on the ground from y = 0 to 3 and covers x -1 to 1 and z -8 to 8, right across
  // the straight line to the goal.
  Slab("Wall", 0, 0, 2, 16, 3.0f, 3.0f, NavMesh::kNotWalkable);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* agent = Agent({-6, 0, 0});
  agent->speed = 5;
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  // Stops early once the path is finished; if the 500 frames run out first, the distance check
  // after the loop fails.
  for (int i = 0; i < 500 && (agent->pathPending() || agent->hasPath()); ++i) {
    Frames(1);
    const Vector3 p = agent->transform()->position();
    // The agent's centre must stay a radius away from the long faces, less 0.1 m of slack. The z
    // limit is the bare wall length, because the agent turns close around the ends.
    ASSERT_FALSE(std::fabs(p.x) < 1.0f + agent->radius - 0.1f && std::fabs(p.z) < 8.0f)
        << "inside the wall at " << p;
  }
  EXPECT_LT(FlatDistance(agent->transform()->position(), {6, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, EnablingAndDisablingJoinsAndLeavesTheCrowd) {
  NavMeshAgent* early = Agent({0, 0, 0}, "Early");
  EXPECT_FALSE(early->isOnNavMesh()) << "no mesh yet";
  {
    LogCapture log;
    EXPECT_FALSE(early->SetDestination({3, 0, 0}));
    EXPECT_TRUE(log.Contains("SetDestination needs an enabled agent placed on a navigation mesh"));
  }
  Slab("Ground", 0, 0, 20, 20);
  ASSERT_TRUE(NavMesh::Build());
  // Build itself places the waiting agent; no frame has run since.
  EXPECT_TRUE(early->isOnNavMesh()) << "placed when the mesh appears";

  early->enabled(false);
  EXPECT_FALSE(early->isOnNavMesh());
  // Moved while disabled, so enabling has to read the transform again rather than return to the
  // old spot.
  early->transform()->position({4, 0, 4});
  early->enabled(true);
  EXPECT_TRUE(early->isOnNavMesh());
  EXPECT_LT(Vector3::Distance(early->nextPosition(), {4, 0, 4}), 0.3f);

  early->gameObject()->SetActive(false);
  EXPECT_FALSE(early->isOnNavMesh());
  early->gameObject()->SetActive(true);
  EXPECT_TRUE(early->isOnNavMesh());

  LogCapture log;
  // The slab ends at x = 10, far from this agent. The capture is opened first because the message
  // is logged while the component is being added.
  NavMeshAgent* far = Agent({100, 0, 0}, "Far");
  EXPECT_FALSE(far->isOnNavMesh());
  EXPECT_TRUE(log.Contains("NavMeshAgent on 'Far': no navigation mesh near"));
}

TEST_F(NavMeshAgentTest, WarpMovesToTheMeshAndDropsThePath) {
  Slab("Ground", 0, 0, 20, 20);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(5);

  // The target is 1 m above the ground; the agent lands on the mesh below it.
  EXPECT_TRUE(agent->Warp({3, 1, -4}));
  EXPECT_LT(Vector3::Distance(agent->transform()->position(), {3, 0, -4}), 0.3f);
  EXPECT_FALSE(agent->hasPath());
  // Had the old destination at x = 5 survived the warp, the agent would walk away from its new
  // place during these frames.
  Frames(20);
  EXPECT_LT(FlatDistance(agent->transform()->position(), {3, 0, -4}), 0.01f);

  const Vector3 kept = agent->transform()->position();
  // A refused warp must change nothing: the agent stays on the mesh at exactly the same position.
  EXPECT_FALSE(agent->Warp({60, 0, 0})) << "off the mesh";
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->transform()->position(), kept);
}

TEST_F(NavMeshAgentTest, MovingTheTransformTeleportsTheAgentAndKeepsItsDestination) {
  Slab("Ground", 0, 0, 40, 10);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* agent = Agent({-15, 0, 0});
  ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
  Frames(10);
  // Written to the transform directly, not through Warp, so the agent has to notice the jump
  // itself in the next frame.
  agent->transform()->position({10, 0, 2});
  Frames(1);
  EXPECT_GT(agent->nextPosition().x, 9.9f);
  EXPECT_TRUE(agent->hasPath());
  // About 5.4 m are left from (10, 2) to the goal, and the destination is not set again.
  Seconds(4);
  EXPECT_LT(FlatDistance(agent->transform()->position(), {15, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, UpdateFlagsDecideWhatTheAgentWrites) {
  Slab("Ground", 0, 0, 40, 10);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* turning = Agent({-15, 0, 2}, "Turning");
  NavMeshAgent* ghost = Agent({-15, 0, -2}, "Ghost");
  // The ghost is still simulated: its nextPosition advances while its transform must stay exactly
  // where it was put.
  ghost->updatePosition = false;
  ghost->updateRotation = false;
  ASSERT_TRUE(turning->SetDestination({15, 0, 2}));
  ASSERT_TRUE(ghost->SetDestination({15, 0, -2}));
  Seconds(2);

  // A dot product of 0.99 allows roughly 8 degrees between the facing and the direction of travel.
  EXPECT_GT(Vector3::Dot(turning->transform()->forward(), Vector3::right()), 0.99f);
  EXPECT_GT(turning->transform()->position().x, -10.0f);
  EXPECT_EQ(ghost->transform()->position(), Vector3(-15, 0, -2));
  EXPECT_EQ(ghost->transform()->forward(), Vector3::forward());
  EXPECT_GT(ghost->nextPosition().x, -10.0f);
}

TEST_F(NavMeshAgentTest, CrowdGrowsAndSurvivesAMeshRebuild) {
  Slab("Ground", 0, 0, 60, 60);
  ASSERT_TRUE(NavMesh::Build());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    // A grid of ten by ten, 2 m apart, starting at (-25, -25): agent 37, for example, stands at
    // (-11, -19).
    agents.push_back(Agent({-25.0f + float(i % 10) * 2, 0, -25.0f + float(i / 10) * 2}));
    ASSERT_TRUE(agents.back()->isOnNavMesh()) << i;
  }
  NavMeshAgent* walker = agents.front();
  // The route runs along the walker's own row, so it has to get past the nine idle agents standing
  // there.
  ASSERT_TRUE(walker->SetDestination({20, 0, -25}));
  Frames(10);
  const float x = walker->transform()->position().x;

  ASSERT_TRUE(NavMesh::Build());  // e.g. a level rebuilt its mesh
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(walker->nextPosition().x, x, 0.3f) << "re-placed where it was";
  // The destination was given before the rebuild, so reaching it shows that it was carried over to
  // the new mesh.
  Seconds(20);
  EXPECT_LT(FlatDistance(walker->transform()->position(), {20, 0, -25}), 0.5f);
}

TEST_F(NavMeshAgentTest, ClearingTheMeshTakesAgentsOffIt) {
  Slab("Ground", 0, 0, 20, 20);
  ASSERT_TRUE(NavMesh::Build());
  NavMeshAgent* agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  // Path and velocity must be gone as soon as Clear returns, and later frames without a mesh must
  // leave the transform alone.
  NavMesh::Clear();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  Frames(5);
  EXPECT_EQ(agent->transform()->position(), Vector3::zero());
}

}  // namespace
}  // namespace sc
