#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class ThirdPersonCameraTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    target = GameObject::Create("Robot")->transform();
    target->position({2.f, 0.f, 3.f});
    GameObject* rig = GameObject::Create("Rig");
    cam = rig->AddComponent<ThirdPersonCamera>();
    cam->mainTarget = target;
    cam->states = {CameraState{"Default", 1.6f, 3.5f, {}}, CameraState{"Aim", 1.8f, 2.f, {}}};
  }
  // Where the camera should be for a state at yaw/pitch 0 behind a target facing +z.
  Vector3 Expected(float height, float distance, float pitch) const {
    const Quaternion rot = Quaternion::Euler(pitch, 0.f, 0.f);
    return target->position() + Vector3::up() * height + rot * Vector3::back() * distance;
  }
  Transform* target = nullptr;
  ThirdPersonCamera* cam = nullptr;
};

TEST_F(ThirdPersonCameraTest, AppliesTheValuesOfTheCurrentState) {
  Frames(1);
  EXPECT_EQ(cam->transform()->position(), Expected(1.6f, 3.5f, 0.f));
  // What the game's camera settings do: change the current state's values in place.
  CameraState* s = cam->currentState();
  ASSERT_NE(s, nullptr);
  s->height = 5.f;
  s->defaultDistance = 10.f;
  s->rotationOffset = {20.f, 0.f, 0.f};
  Frames(1);
  EXPECT_NEAR(cam->transform()->eulerAngles().x, 20.f, 1e-3f);  // turns at once
  Frames(30);                                                   // eases out to the longer distance
  EXPECT_EQ(cam->transform()->position(), Expected(5.f, 10.f, 20.f));
  cam->ChangeState("Aim");
  Frames(1);  // a shorter distance applies at once
  EXPECT_EQ(cam->transform()->position(), Expected(1.8f, 2.f, 0.f));
}

TEST_F(ThirdPersonCameraTest, UnknownStatesAreRefused) {
  LogCapture log;
  cam->ChangeState("Nope");
  EXPECT_EQ(cam->currentStateName, "Default");
  EXPECT_TRUE(log.Contains("Nope"));
  cam->currentStateName = "Gone";  // set directly: the first state stands in
  EXPECT_EQ(cam->currentState()->name, "Default");
}

TEST_F(ThirdPersonCameraTest, OrbitsWithTheMouseAxesWithinThePitchLimits) {
  Frames(1);
  Hold("Mouse X", 1.f);
  Frames(10);
  EXPECT_NEAR(cam->mouseX(), 10 * cam->xMouseSensitivity, 1e-3f);
  Let("Mouse X");
  Hold("Mouse Y", -10.f);  // far past the upper limit
  Frames(10);
  EXPECT_FLOAT_EQ(cam->mouseY(), cam->yMaxLimit);
  // Still at the state's distance from the pivot, now seen from above.
  const Vector3 pivot = target->position() + Vector3::up() * 1.6f;
  EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), pivot), 3.5f, 1e-3f);
  EXPECT_GT(cam->transform()->position().y, pivot.y + 3.f);
}

TEST_F(ThirdPersonCameraTest, AWallBehindTheTargetPullsTheCameraIn) {
  Frames(1);
  PackagePrefabs::CreateBlock("Wall", {2.f, 1.f, 1.f}, {6.f, 4.f, 0.2f});  // 2 m behind
  Frames(1);
  EXPECT_LT(cam->distance(), 2.f - 0.1f - cam->clipRadius + 0.05f);
  EXPECT_GT(cam->distance(), 1.f);
  EXPECT_GT(cam->transform()->position().z, 1.1f);  // in front of the wall
  // The target's own collider never counts as an obstacle.
  PackagePrefabs::CreateBlock("Body", {0.f, 1.f, 0.f}, {0.6f, 2.f, 0.6f}, target);
  Frames(1);
  EXPECT_GT(cam->distance(), 1.f);
}

TEST_F(ThirdPersonCameraTest, DrivesItsVirtualCamera) {
  auto* vc = GameObject::Create("VCam")->AddComponent<VirtualCamera>();
  cam->virtualCamera = vc;
  Frames(1);
  EXPECT_EQ(vc->transform()->position(), cam->transform()->position());
  EXPECT_EQ(vc->transform()->rotation(), cam->transform()->rotation());
}

}  // namespace
}  // namespace sc::test
