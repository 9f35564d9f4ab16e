/*
 * Runs an enemy with a gun against a still target on a baked navigation mesh and checks when it
 * chases, stops, turns and fires. SetUp bakes the mesh from the tagged ground first, then places
 * the target and builds the enemy with its gun at the origin. The tests move simulated time on
 * with Seconds and read the AI's state, the launcher's shot count and the target's health. The
 * mesh is global state, so it is cleared on both sides of a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class ShooterAITest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    NavMesh::Clear();
    Transform* ground = Ground(80.f);
    ground->gameObject()->AddComponent<NavMeshSourceTag>()->boxSize = {80.f, 1.f, 80.f};
    ASSERT_TRUE(NavMesh::Build());

    player = PackagePrefabs::CreateBlock("Player", {0.f, 1.f, 25.f}, {1.f, 2.f, 1.f});
    playerHealth = player->gameObject()->AddComponent<Health>();

    GameObject* enemy = GameObject::Create("Enemy");
    GameObject* gun = GameObject::Create("Gun", enemy->transform());
    gun->transform()->localPosition({0.f, 1.f, 0.5f});
    launcher = gun->AddComponent<WeaponLauncher>();
    launcher->fireRate = 0.5f;
    launcher->damage = 5.f;
    enemy->AddComponent<WeaponController>();
    ai = enemy->AddComponent<ShooterAI>();
    // Stopping distance lies inside the fire range, so an enemy that has stopped, even 1.5 m too
    // far out, can still shoot.
    ai->stoppingDistance = 6.f;
    ai->fireRange = 10.f;
    ai->target = player;
  }
  void TearDown() override {
    NavMesh::Clear();
    PackagesFixture::TearDown();
  }
  Transform* player = nullptr;
  Health* playerHealth = nullptr;
  WeaponLauncher* launcher = nullptr;
  ShooterAI* ai = nullptr;
};

TEST_F(ShooterAITest, ChasesToItsStoppingDistanceThenFacesAndFires) {
  ASSERT_NE(ai->agent(), nullptr);
  // The enemy stands at the origin and height counts: sqrt(25² + 1²) is about 25.02.
  EXPECT_FLOAT_EQ(ai->distanceToTarget(), Vector3::Distance({}, player->position()));
  Seconds(1.0);
  EXPECT_TRUE(ai->isChasing());
  EXPECT_FALSE(ai->isFiring());  // out of range
  EXPECT_EQ(launcher->shotCount(), 0);
  Seconds(8.0);
  EXPECT_FALSE(ai->isChasing());
  EXPECT_NEAR(ai->distanceToTarget(), ai->stoppingDistance, 1.5f);
  // A dot product above 0.95 means within about 18 degrees of +z, where the player stands.
  EXPECT_GT(Vector3::Dot(ai->transform()->forward(), Vector3::forward()), 0.95f);
  EXPECT_TRUE(ai->isFiring());
  EXPECT_GT(launcher->shotCount(), 2);
  EXPECT_LT(playerHealth->currentHealth, 100.f);

  // The player walks away: the enemy follows again.
  player->position({20.f, 1.f, 25.f});
  // From about z = 19 the player is now nearly 21 m away, beyond both distances.
  Seconds(0.5);
  EXPECT_TRUE(ai->isChasing());
}

TEST_F(ShooterAITest, SwitchedOffItNeitherMovesNorFires) {
  ai->enabled(false);
  EXPECT_FALSE(ai->agent()->enabled());
  const Vector3 at = ai->transform()->position();
  Seconds(3.0);
  EXPECT_EQ(ai->transform()->position(), at);
  EXPECT_EQ(launcher->shotCount(), 0);
  ai->enabled(true);
  Seconds(1.0);
  EXPECT_TRUE(ai->isChasing());
}

TEST_F(ShooterAITest, FindsTheTaggedTargetAndTakesTheBodyOffTheController) {
  Tags::Define("Player");
  player->gameObject()->tag("Player");
  // An enemy robot that is also a walking character: the AI moves it while it is on.
  ThirdPersonController* cc = PackagePrefabs::CreateWalker("EnemyRobot", {-10.f, 0.f, 0.f});
  // No target is set here, so the AI has to find it by tag. The controller and body must change
  // hands within AddComponent, as no frame runs before the checks.
  auto* robotAI = cc->gameObject()->AddComponent<ShooterAI>();
  EXPECT_FALSE(cc->enabled());
  EXPECT_TRUE(cc->rigidbody()->isKinematic());
  Seconds(1.0);
  EXPECT_EQ(robotAI->target.get(), player);
  EXPECT_TRUE(robotAI->isChasing());
  robotAI->enabled(false);
  EXPECT_TRUE(cc->enabled());
  EXPECT_FALSE(cc->rigidbody()->isKinematic());
}

}  // namespace
}  // namespace sc::test
