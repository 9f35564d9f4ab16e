/*
 * Drives a walking character on flat ground through its own calls, then through player input, and
 * checks speed, stamina, jumping and collisions. The fixture creates the walker just above the
 * ground and lets it settle, so a test starts with it standing. Tests give an order such as Move
 * or Sprint, let simulated time pass and compare the result with the controller's own settings, so
 * most limits follow those settings when they change. The input tests derive from the same fixture
 * and add an input component and an orbit camera.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/character/ThirdPersonInput.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class ThirdPersonControllerTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    Ground();
    cc = PackagePrefabs::CreateWalker("Robot", {0.f, 0.05f, 0.f});
    Seconds(0.2);
  }
  Vector3 pos() const { return cc->transform()->position(); }
  ThirdPersonController* cc = nullptr;
};

TEST_F(ThirdPersonControllerTest, WalksWhereItIsToldAndTurnsThatWay) {
  EXPECT_TRUE(cc->grounded());
  // One call is enough: the direction holds until the next Move.
  cc->Move({1.f, 0.f, 0.f});
  Seconds(2.0);
  EXPECT_NEAR(cc->velocity().x, cc->moveSpeed, 0.1f);
  EXPECT_GT(pos().x, cc->moveSpeed * 2.f - 0.6f);  // less the time spent speeding up
  EXPECT_NEAR(pos().z, 0.f, 0.05f);
  EXPECT_NEAR(pos().y, 0.05f, 0.05f);  // stands (floats a few cm) on the ground
  EXPECT_GT(cc->transform()->forward().x, 0.99f);
  EXPECT_TRUE(cc->grounded());
  EXPECT_FALSE(cc->sprinting());
  EXPECT_FLOAT_EQ(cc->currentStamina, cc->maxStamina);

  cc->Move(Vector3::zero());
  Seconds(0.5);
  EXPECT_NEAR(cc->velocity().magnitude(), 0.f, 0.05f);
}

TEST_F(ThirdPersonControllerTest, SprintingIsFasterAndDrainsStaminaWhichRecoversAfterwards) {
  cc->Move({0.f, 0.f, 1.f});
  cc->Sprint(true);
  Seconds(1.0);
  EXPECT_TRUE(cc->sprinting());
  EXPECT_NEAR(cc->velocity().z, cc->sprintSpeed, 0.1f);
  // One second of sprinting costs one second's worth of staminaDrain; the 0.5 covers the steps
  // around the start.
  EXPECT_NEAR(cc->currentStamina, cc->maxStamina - cc->staminaDrain * 1.f, 0.5f);

  cc->Sprint(false);
  Seconds(0.2);
  EXPECT_FALSE(cc->sprinting());
  EXPECT_NEAR(cc->velocity().z, cc->moveSpeed, 0.1f);
  const float drained = cc->currentStamina;
  Seconds(0.2);  // still inside the recovery delay
  EXPECT_FLOAT_EQ(cc->currentStamina, drained);
  // This brings the time since the sprint ended to 1.4 s, so the delay must leave at least half a
  // second of recovery.
  Seconds(1.0);
  EXPECT_GT(cc->currentStamina, drained + cc->staminaRecovery * 0.5f);
  Seconds(3.0);
  EXPECT_FLOAT_EQ(cc->currentStamina, cc->maxStamina);
}

TEST_F(ThirdPersonControllerTest, AnExhaustedCharacterWalksUntilItHasRecovered) {
  std::vector<float> seen;
  cc->onStaminaChanged.AddListener([&](float s) { seen.push_back(s); });
  cc->Move({0.f, 0.f, 1.f});
  cc->Sprint(true);
  // Draining a full bar takes maxStamina / staminaDrain seconds. The extra 0.2 s lets it slow to a
  // walk, yet must stay within the recovery delay or stamina would no longer be 0.
  Seconds(cc->maxStamina / cc->staminaDrain + 0.2);
  EXPECT_FLOAT_EQ(cc->currentStamina, 0.f);
  EXPECT_FALSE(cc->sprinting());
  EXPECT_NEAR(cc->velocity().z, cc->moveSpeed, 0.1f);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.f);
  // Still asking to sprint: it recovers, and sprints again only from minStaminaToSprint.
  const double toMin = cc->staminaRecoveryDelay + cc->minStaminaToSprint / cc->staminaRecovery;
  // The 0.2 s already spent after running dry count towards the delay, so this wait ends at about
  // the threshold and the next 0.3 s cross it.
  Seconds(toMin - 0.2);
  EXPECT_FALSE(cc->sprinting());
  Seconds(0.3);
  EXPECT_TRUE(cc->sprinting());
}

TEST_F(ThirdPersonControllerTest, StandingStillDoesNotSprint) {
  cc->Sprint(true);
  Seconds(1.0);
  EXPECT_FALSE(cc->sprinting());
  EXPECT_FLOAT_EQ(cc->currentStamina, cc->maxStamina);
}

TEST_F(ThirdPersonControllerTest, FallsUnderItsOwnGravityAndLands) {
  // Five metres to the side, so it does not land on the fixture's walker.
  ThirdPersonController* jumper = PackagePrefabs::CreateWalker("Faller", {5.f, 3.f, 0.f});
  Frames(2);
  EXPECT_FALSE(jumper->grounded());
  Seconds(1.5);
  EXPECT_TRUE(jumper->grounded());
  EXPECT_NEAR(jumper->transform()->position().y, 0.05f, 0.05f);
  jumper->Jump();
  Seconds(0.2);
  EXPECT_FALSE(jumper->grounded());
  EXPECT_GT(jumper->transform()->position().y, 0.5f);
  Seconds(1.5);
  EXPECT_TRUE(jumper->grounded());
}

TEST_F(ThirdPersonControllerTest, SwitchedOffItStopsWhereItIs) {
  cc->Move({0.f, 0.f, 1.f});
  Seconds(1.0);
  // No Move to zero comes first, so switching off alone has to end the walk.
  cc->enabled(false);
  const Vector3 at = pos();
  Seconds(1.0);
  // It drops the few centimetres it floated and stays there.
  EXPECT_NEAR(pos().x, at.x, 0.02f);
  EXPECT_NEAR(pos().z, at.z, 0.02f);
  EXPECT_NEAR(pos().y, 0.f, 0.03f);
  EXPECT_FALSE(cc->sprinting());
}

TEST_F(ThirdPersonControllerTest, WalksIntoAWallAndStops) {
  PackagePrefabs::CreateBlock("Wall", {0.f, 1.f, 3.f}, {10.f, 2.f, 0.5f});
  cc->Move({0.f, 0.f, 1.f});
  Seconds(2.0);
  // The wall's near face is at 3 - 0.25 = 2.75 and the character's centre stops a radius before
  // it: a radius of 0.3 would give 2.45, plus 0.05 of slack.
  EXPECT_LT(pos().z, 3.f - 0.25f - cc->capsule()->radius() + 0.05f);
  // Pushing on against the wall must not lift it.
  EXPECT_LT(pos().y, 0.1f);
}

class ThirdPersonInputTest : public ThirdPersonControllerTest {};

TEST_F(ThirdPersonInputTest, MovesRelativeToTheCameraItWasGiven) {
  auto* input = cc->gameObject()->AddComponent<ThirdPersonInput>();
  auto* cam = GameObject::Create("Cam")->AddComponent<ThirdPersonCamera>();
  cam->mainTarget = cc->transform();
  input->tpCamera = cam;
  cam->SetOrbit(90.f, 0.f);  // looking along +x
  Frames(1);
  Hold("Vertical", 1.f);
  Hold("Sprint", 1.f);
  Seconds(1.0);
  EXPECT_GT(cc->velocity().x, cc->moveSpeed);
  EXPECT_NEAR(cc->velocity().z, 0.f, 0.2f);
  EXPECT_TRUE(cc->sprinting());
  Let("Vertical");
  Let("Sprint");
  Hold("Horizontal", -1.f);  // left of +x is +z
  Seconds(1.0);
  EXPECT_NEAR(cc->velocity().z, cc->moveSpeed, 0.2f);
  EXPECT_FALSE(cc->sprinting());
}

}  // namespace
}  // namespace sc::test
