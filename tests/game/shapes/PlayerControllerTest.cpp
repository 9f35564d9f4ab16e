/*
 * Drives a player controller through shape switches in a small hand-built scene and checks the
 * visible outcome: which body, rig and pad are on, where the transformation camera stands and what
 * the health bar reads. Each test builds its own PlayerScene, and most make a first switch through
 * Spawn before the one under test. TransformTo only begins a switch and later frames finish it, so
 * checks placed directly after the call see the switch in progress, and checks after two frames
 * see its result.
 */
#include "game/shapes/PlayerController.h"
#include "tests/game/shapes/PlayerScene.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PlayerControllerTest : public test::EngineFixture {
 protected:
  // Makes the first switch the way a mode does, right after creating the controller.
  void Spawn(test::PlayerScene& scene, ShapeID shape) {
    // Two frames let the switch finish: the camera test below still finds the transformation
    // camera on after one frame and off after the second.
    scene.controller->TransformTo(shape, Vector3(0, 0, 0), Vector3::zero());
    Frames(2);
  }
};

TEST_F(PlayerControllerTest, InstAndActiveFollowTheControllerAndItsBody) {
  test::PlayerScene scene(true);
  // The controller is registered as soon as the scene has activated it, while active() stays null
  // until a first switch picks a body.
  EXPECT_EQ(PlayerController::Inst(), scene.controller);
  EXPECT_EQ(PlayerController::active(), nullptr);
  Spawn(scene, ShapeID::Robot);
  EXPECT_EQ(PlayerController::active(), scene.robot);
  // Start-up: full health measured by the robot, shown on the health bar.
  EXPECT_FLOAT_EQ(scene.controller->Health(), 300.f);
  // PlayerScene sets 300 on the robot alone, and the car has not been switched to, so the measured
  // maximum must reach the inactive bodies too.
  EXPECT_EQ(scene.car->hc->maxHealth, 300);
  EXPECT_FLOAT_EQ(scene.hud->HealthBar->maxValue(), 300.f);
  EXPECT_FLOAT_EQ(scene.hud->HealthBar->value(), 300.f);
}

TEST_F(PlayerControllerTest, MissingFlyerFallsBackToTheRobotWithItsPadAndRig) {
  test::PlayerScene scene(false);
  // Only the flyer's body is missing; its rig and pad are still associated with Fly. Rig and pad
  // must therefore follow the body that was chosen, not the shape that was asked for.
  Spawn(scene, ShapeID::Fly);
  EXPECT_EQ(scene.controller->shape, ShapeID::Robot);
  EXPECT_EQ(PlayerController::active(), scene.robot);
  EXPECT_TRUE(scene.robot->gameObject()->activeSelf());
  EXPECT_EQ(Controls::active(), scene.robotPad);
  EXPECT_TRUE(scene.robotPad->gameObject()->activeSelf());
  EXPECT_TRUE(scene.robotRig->activeSelf());
  EXPECT_FALSE(scene.flyRig->activeSelf());
  EXPECT_FALSE(scene.flyPad->gameObject()->activeSelf());
  EXPECT_EQ(scene.robot->gameObject()->tag(), "Player");
}

TEST_F(PlayerControllerTest, TransformationCameraStartsAtTheLeavingRigAndHidesAtFinish) {
  test::PlayerScene scene(true);
  Spawn(scene, ShapeID::Robot);
  // Body and rig get different places, so the camera's start can only match the rig's. The view to
  // the robot is then (0, -4, 8), about 27 degrees downwards; a level view along +z would give a
  // dot product of 0.894 and fail.
  scene.robot->transform()->position(Vector3(0, 0, 10));
  scene.robotRig->transform()->position(Vector3(0, 4, 2));
  VirtualCamera* tc = scene.manager->TransformationCam;

  scene.controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  EXPECT_TRUE(tc->gameObject()->activeSelf());
  EXPECT_EQ(tc->transform()->position(), Vector3(0, 4, 2));
  const Vector3 look = (Vector3(0, 0, 10) - Vector3(0, 4, 2)).normalized();
  EXPECT_GT(Vector3::Dot(tc->transform()->forward(), look), 0.9999f);
  // During the switch the pad, the leaving rig and the HUD are hidden.
  EXPECT_EQ(Controls::active(), nullptr);
  EXPECT_FALSE(scene.robotRig->activeSelf());
  EXPECT_FALSE(scene.hud->gameObject()->activeSelf());

  // No frame has run up to here, so all the hiding above happens inside the call itself.
  Frames(1);
  EXPECT_TRUE(tc->gameObject()->activeSelf());
  Frames(1);
  EXPECT_FALSE(tc->gameObject()->activeSelf());
  EXPECT_TRUE(scene.carRig->activeSelf());
  EXPECT_EQ(Controls::active(), scene.carPad);
  EXPECT_TRUE(scene.hud->gameObject()->activeSelf());
  auto* race = scene.carRig->GetComponent<RaceCamera>();
  // Distance, height and angle come from the CameraConfig that PlayerScene gives the car.
  EXPECT_FLOAT_EQ(race->distance, 7.f);
  EXPECT_FLOAT_EQ(race->height, 3.f);
  EXPECT_FLOAT_EQ(race->pitchAngle, 12.f);
  EXPECT_EQ(race->playerCar.get(), scene.car->car.get());
}

TEST_F(PlayerControllerTest, TheFirstBodyIsWatchedFromBehindAndAboveItsSpawnPoint) {
  test::PlayerScene scene(true);
  VirtualCamera* tc = scene.manager->TransformationCam;
  // Wherever the scene put the camera, it must not stay there (at the ground, looking away).
  tc->transform()->position(Vector3::zero());
  const Vector3 spawn(10, 0.1f, -8);
  // A yaw of 90 turns forward from +z to +x, so behind means a smaller x: the camera must end
  // below x = 9 and above y = 1.1, with z still at -8.
  scene.controller->TransformTo(ShapeID::Robot, spawn, Vector3(0, 90, 0));  // facing +x
  ASSERT_TRUE(tc->gameObject()->activeSelf());
  const Vector3 at = tc->transform()->position();
  EXPECT_GT(at.y, spawn.y + 1.f);
  EXPECT_LT(at.x, spawn.x - 1.f) << "behind, against the heading";
  EXPECT_NEAR(at.z, spawn.z, 1e-4f);
  const Vector3 look = (spawn - at).normalized();
  // 0.95 allows about 18 degrees, since the camera need not look exactly at the spawn point on the
  // ground.
  EXPECT_GT(Vector3::Dot(tc->transform()->forward(), look), 0.95f);
}

TEST_F(PlayerControllerTest, CameraConfigReachesTheRigOfEveryShape) {
  test::PlayerScene scene(true);
  Spawn(scene, ShapeID::Robot);
  auto* tpc = scene.robotRig->GetComponent<ThirdPersonCamera>();
  EXPECT_EQ(tpc->mainTarget.get(), scene.robot->transform());
  const CameraState* state = tpc->currentState();
  ASSERT_NE(state, nullptr);
  // The robot's config is 4, 2 and 10; the angle arrives as the x part of the rotation offset.
  EXPECT_FLOAT_EQ(state->defaultDistance, 4.f);
  EXPECT_FLOAT_EQ(state->height, 2.f);
  EXPECT_EQ(state->rotationOffset, Vector3(10, 0, 0));

  scene.controller->TransformTo(ShapeID::Fly, Vector3::zero(), Vector3::zero());
  Frames(2);
  auto* heli = scene.flyRig->GetComponent<HelicopterCamera>();
  EXPECT_EQ(heli->target.get(), scene.fly->transform());
  // The flyer's config is distance 20, height 8 and angle 25: distance becomes local z and height
  // local y, on the camera below the rig.
  EXPECT_EQ(heli->cam->transform()->localPosition(), Vector3(0, 8, 20));
  EXPECT_NEAR(heli->cam->transform()->localEulerAngles().x, 25.f, 1e-3f);
}

TEST_F(PlayerControllerTest, DeathAtZeroButNotAtHalf) {
  test::PlayerScene scene(true);
  Spawn(scene, ShapeID::Car);
  // The argument is in health points, not a share of the maximum. Half a point would become 0 if
  // cut to a whole number, yet it must not count as death.
  scene.controller->UpdateHealth(0.5f);
  EXPECT_FLOAT_EQ(scene.hud->HealthBar->value(), 0.5f);
  EXPECT_EQ(scene.mode->failed, 0);
  EXPECT_TRUE(scene.car->gameObject()->activeSelf());

  scene.controller->UpdateHealth(0.f);
  EXPECT_FLOAT_EQ(scene.hud->HealthBar->value(), 0.f);
  // After death the health component holds -1 although the bar shows 0, so code that tests for
  // death must not compare with exactly 0.
  EXPECT_FLOAT_EQ(scene.car->hc->currentHealth, -1.f);
  EXPECT_EQ(scene.mode->failed, 1);
  EXPECT_FALSE(scene.car->gameObject()->activeSelf());  // the car's death hides it
}

TEST_F(PlayerControllerTest, NoneHidesBodyRigPadAndHudWithoutTheTransformationCamera) {
  test::PlayerScene scene(true);
  Spawn(scene, ShapeID::Robot);
  EXPECT_FALSE(scene.controller->TransformTo(ShapeID::None, Vector3::zero(), Vector3::zero()));
  // After one frame an ordinary switch would still show the transformation camera, so finding it
  // off here means it was not started, rather than already finished.
  Frames(1);
  EXPECT_FALSE(scene.robot->gameObject()->activeSelf());
  EXPECT_FALSE(scene.robotRig->activeSelf());
  EXPECT_EQ(Controls::active(), nullptr);
  EXPECT_FALSE(scene.hud->gameObject()->activeSelf());
  EXPECT_FALSE(scene.manager->TransformationCam->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sc
