/*
 * Switches a player scene to the car, turns nitro on and off, and then leaves for the robot. Along
 * the way it checks that the car takes over the engine and control, that nitro doubles both
 * torques, widens the race camera's view and shows the flame, and that all of this is undone.
 */
#include "engine/packages/vehicles/VehicleSystem.h"
#include "game/shapes/PlayerCar.h"
#include "tests/game/shapes/PlayerScene.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PlayerCarTest : public test::EngineFixture {};

TEST_F(PlayerCarTest, NitroDoublesTheTakeOverTorquesAndRestoresThem) {
  test::PlayerScene scene(true);
  VehicleController* vc = scene.car->car;
  // The torques are set before the switch, because the values found at take-over are the ones
  // nitro doubles and later restores.
  vc->brakeTorque = 1000.f;
  vc->maxEngineTorque = 1500.f;
  GameObject* flame = GameObject::Create("Flame", scene.car->transform());
  scene.car->nitrousParticles.emplace_back(flame);
  scene.controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  Frames(2);
  EXPECT_FALSE(flame->activeSelf());
  EXPECT_TRUE(vc->engineRunning());
  EXPECT_TRUE(vc->canControl);
  EXPECT_EQ(VehicleSystem::Inst().activePlayerVehicle.get(), vc);
  ASSERT_EQ(VehicleSystem::Inst().allVehicles.size(), 1u);

  auto* race = scene.carRig->GetComponent<RaceCamera>();
  scene.car->UseNitro(true);
  EXPECT_FLOAT_EQ(vc->brakeTorque, 2000.f);
  EXPECT_FLOAT_EQ(vc->maxEngineTorque, 3000.f);
  EXPECT_FLOAT_EQ(vc->speed(), 3000.f);
  EXPECT_FLOAT_EQ(race->minimumFOV, 80.f);
  EXPECT_FLOAT_EQ(race->maximumFOV, 100.f);
  EXPECT_TRUE(flame->activeSelf());

  scene.car->UseNitro(false);
  EXPECT_FLOAT_EQ(vc->brakeTorque, 1000.f);
  EXPECT_FLOAT_EQ(vc->maxEngineTorque, 1500.f);
  EXPECT_FLOAT_EQ(race->minimumFOV, 50.f);
  EXPECT_FLOAT_EQ(race->maximumFOV, 60.f);
  EXPECT_FALSE(flame->activeSelf());

  // Leaving stops the engine and takes control away.
  scene.controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  // No frame is run after the switch, so the car must give up its engine and control at once.
  EXPECT_FALSE(vc->engineRunning());
  EXPECT_FALSE(vc->canControl);
}

}  // namespace
}  // namespace sc
