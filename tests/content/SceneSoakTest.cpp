// The scenes that play by themselves, run for a long stretch of game time: what they keep alive
// stays bounded and every body stays in the world. A body that leaves it (a walker that drifts
// off the yard) falls for ever, and the queries that follow it at huge coordinates grow slower
// every second; bodies that are spawned and never retired pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// In the demo, nobody steers the robot: send it walking east along the road through the plaza
// (clear of buildings) towards the edge of the world, as a player who holds the stick would.
void WalkTheDemoRobotToTheEdge() {
  GameObject* robot = GameObject::Find("Robot");
  ASSERT_NE(robot, nullptr);
  auto* walker = robot->GetComponent<ThirdPersonController>();
  ASSERT_NE(walker, nullptr);
  robot->GetComponent<Rigidbody>()->position(Vector3{14, 0.05f, 4});
  walker->Move(Vector3::right());
}

struct SoakCase {
  const char* scene;
  float halfGround;  // the ground is a square slab of this half size round the origin
  size_t maxBodies;
  size_t maxObjects;
  void (*afterLoad)();  // may be null
};

// Demo: the car, the robot, four target crates and the dropper's props (one every 1.5 s, each
// kept 14 s). Playground: the car and the robot. The object bounds leave room for short-lived
// effects (sparks, muzzle flashes, props) on top of what the scene builds.
const SoakCase kCases[] = {
    {"Demo", 210.f, 20, 200, &WalkTheDemoRobotToTheEdge},
    {"Playground", 100.f, 4, 80, nullptr},
};

constexpr double kFrame = 1.0 / 60;  // the headless runner's frame
constexpr double kMinutes = 20;      // long enough for a slow drift to reach the yard's edge
constexpr double kSampleEvery = 10;  // seconds of game time

class SceneSoakTest : public test::EngineFixture {};

TEST_F(SceneSoakTest, LongRunsKeepTheirBodiesBoundedAndInTheWorld) {
  content::RegisterAll();
  for (const SoakCase& c : kCases) {
    SCOPED_TRACE(c.scene);
    Engine::Reset();
    LogCapture log;  // the playground logs each lap
    ASSERT_NE(SceneManager::LoadSceneAsync(c.scene), nullptr);
    Frames(60, kFrame);  // the scene is built and active
    if (c.afterLoad) c.afterLoad();
    if (HasFatalFailure()) return;
    size_t maxBodies = 0, maxObjects = 0;
    std::string lost;
    const int framesPerSample = static_cast<int>(std::lround(kSampleEvery / kFrame));
    const int samples = static_cast<int>(kMinutes * 60 / kSampleEvery);
    for (int s = 0; s < samples && lost.empty(); ++s) {
      Frames(framesPerSample, kFrame);
      Scene& scene = SceneManager::GetActiveScene();
      ASSERT_EQ(scene.name(), c.scene);
      maxBodies = std::max(maxBodies, PhysicsWorld::Get().bodyCount());
      maxObjects = std::max(maxObjects, scene.objectCount());
      for (GameObject* root : scene.GetRootGameObjects()) {
        for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) {
          const Vector3 p = body->position();
          if (p.y > -1.f && std::abs(p.x) < c.halfGround && std::abs(p.z) < c.halfGround) continue;
          lost = body->name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                 std::to_string(p.z) + ") after " +
                 std::to_string(static_cast<int>((s + 1) * kSampleEvery)) + " s";
          break;
        }
      }
    }
    EXPECT_EQ(lost, "") << "a body left the world";
    EXPECT_LE(maxBodies, c.maxBodies);
    EXPECT_LE(maxObjects, c.maxObjects);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

// Whatever still gets out of the demo's world (through the ground, over the wall) comes back to
// where it started instead of falling for ever.
TEST_F(SceneSoakTest, DemoBodiesThatFallOutOfTheWorldComeBack) {
  content::RegisterAll();
  LogCapture log;
  ASSERT_NE(SceneManager::LoadSceneAsync("Demo"), nullptr);
  Frames(60, kFrame);
  for (const char* name : {"Car", "Robot", "TargetCrate"}) {
    SCOPED_TRACE(name);
    GameObject* obj = GameObject::Find(name);
    ASSERT_NE(obj, nullptr);
    auto* body = obj->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    const Vector3 start = body->position();
    body->position(Vector3{300, -40, 300});
    body->velocity(Vector3{0, -30, 0});
    Frames(3, kFrame);
    EXPECT_LT(Vector3::Distance(body->position(), start), 0.5f);
    EXPECT_LT(body->velocity().magnitude(), 1.f);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("Robot fell out of the world"));
}

}  // namespace
}  // namespace sc
