// The packages' demo scene plays a minute of game time headless: the car laps, the robot walks,
// the turret hits its target, nothing logs an error and nothing piles up.
#include <gtest/gtest.h>

#include "content/demo/PlaygroundScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class PlaygroundSceneTest : public PackagesFixture {};

TEST_F(PlaygroundSceneTest, PlaysAMinuteWithoutErrors) {
  LogCapture log;
  content::RegisterPlayground();
  content::RegisterPlayground();  // twice is harmless
  SceneManager::LoadScene("Playground");
  for (int i = 0; i < 30 && SceneManager::GetActiveScene().name() != "Playground"; ++i) Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Playground");

  GameObject* car = GameObject::Find("Car");
  GameObject* robot = GameObject::Find("Robot");
  GameObject* target = GameObject::Find("Target");
  GameObject* barrel = GameObject::Find("Barrel");
  ASSERT_TRUE(car && robot && target && barrel);
  auto* driver = car->GetComponent<AIDriver>();
  int laps = 0;
  driver->onComplete.AddListener([&] { ++laps; });
  int hits = 0;
  target->GetComponent<Health>()->onDamageReceived.AddListener([&](float) { ++hits; });

  Seconds(10.0);
  const size_t objectsAfterWarmUp = SceneManager::GetActiveScene().objectCount();
  float robotTravel = 0.f, fastestCar = 0.f;
  Vector3 last = robot->transform()->position();
  for (int s = 0; s < 50; ++s) {
    Seconds(1.0);
    const Vector3 now = robot->transform()->position();
    robotTravel += Vector3::Distance(now, last);
    last = now;
    fastestCar = Mathf::Max(fastestCar, car->GetComponent<VehicleController>()->speed());
  }

  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
  EXPECT_GE(laps, 1);
  EXPECT_GT(fastestCar, 40.f);
  EXPECT_GT(car->transform()->up().y, 0.9f);  // still on its wheels
  EXPECT_GT(robotTravel, 100.f);
  EXPECT_LT(robot->transform()->position().y, 0.5f);
  EXPECT_GT(hits, 20);
  EXPECT_GT(barrel->GetComponent<WeaponLauncher>()->shotCount(), hits / 2);
  // Shots and sparks come from the pool: the scene does not grow while it plays.
  EXPECT_LE(SceneManager::GetActiveScene().objectCount(), objectsAfterWarmUp + 5);
}

}  // namespace
}  // namespace sc::test
