// Detour's memory comes from a kept pool: agents walking to and fro on a built mesh, their
// paths planned again and again, take nothing new from malloc once they have settled in.
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/DetourAllocator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace sc {
namespace {

class DetourPoolTest : public test::NavFixture {};

TEST_F(DetourPoolTest, WalkingAgentsStopTakingMemoryFromTheSystem) {
  Slab("Ground", 0, 0, 40, 40);
  ASSERT_TRUE(NavMesh::Build());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    auto* agent = GameObject::Create("Walker")->AddComponent<NavMeshAgent>();
    agent->Warp(Vector3(-15.f, 0, static_cast<float>(i) * 4.f - 14.f));
    agents.push_back(agent);
  }
  // One round: every agent walks across the square and back.
  auto round = [&] {
    for (float x : {15.f, -15.f}) {
      for (NavMeshAgent* a : agents) a->SetDestination(Vector3(x, 0, a->transform()->position().z));
      Frames(600);
    }
  };
  round();  // warm
  const uint64_t before = DetourPool().stats().systemAllocations;
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(DetourPool().stats().systemAllocations, before);
  EXPECT_GT(DetourPool().stats().live, 0u);
  EXPECT_NEAR(agents[0]->transform()->position().x, -15.f, 1.f);
}

}  // namespace
}  // namespace sc
