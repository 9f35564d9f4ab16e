/*
 * Checks the chase camera's place behind a car, its speed-dependent field of view and its jump to
 * a new target, then a pedal held by pointer events. The fixture turns the car to face +x and
 * gives the camera rig a virtual camera as a child. The target comes either from the registered
 * player vehicle or from playerCar, and the tests use both ways.
 */
#include <gtest/gtest.h>

#include "engine/packages/vehicles/PedalButton.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/PointerEvent.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class RaceCameraTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    Ground();
    car = PackagePrefabs::CreateCar("Car", {0.f, 0.1f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    GameObject* rig = GameObject::Create("RaceRig");
    cam = rig->AddComponent<RaceCamera>();
    vcam = GameObject::Create("VCam", rig->transform())->AddComponent<VirtualCamera>();
    cam->virtualCamera = vcam;
  }
  VehicleController* car = nullptr;
  RaceCamera* cam = nullptr;
  VirtualCamera* vcam = nullptr;
};

TEST_F(RaceCameraTest, SitsBehindAndAboveThePlayerCarPitchedDown) {
  EXPECT_EQ(VehicleSystem::Inst().activePlayerCamera.get(), cam);
  // Only the vehicle system is told about the car; playerCar stays unset, so GetTarget has to find
  // it there.
  VehicleSystem::Inst().RegisterPlayerVehicle(car);
  cam->distance = 8.f;
  cam->height = 3.f;
  cam->pitchAngle = 12.f;
  Frames(1);
  EXPECT_EQ(cam->GetTarget(), car);
  const Vector3 carPos = car->transform()->position();
  const Vector3 p = cam->transform()->position();
  EXPECT_NEAR(p.x, carPos.x - 8.f, 0.05f);  // the car faces +x
  EXPECT_NEAR(p.y, carPos.y + 3.f, 0.05f);
  EXPECT_NEAR(p.z, carPos.z, 0.05f);
  EXPECT_NEAR(cam->transform()->eulerAngles().x, 12.f, 0.1f);
  EXPECT_EQ(vcam->transform()->position(), p);
}

TEST_F(RaceCameraTest, FieldOfViewWidensWithSpeed) {
  cam->playerCar = car;
  cam->minimumFOV = 50.f;
  cam->maximumFOV = 70.f;
  Frames(1);
  // A parked car gives the minimum, the low end of the range that speed widens.
  EXPECT_NEAR(vcam->fieldOfView, 50.f, 0.5f);
  car->gasInput = 1.f;
  Seconds(4.0);
  EXPECT_GT(vcam->fieldOfView, 58.f);
  EXPECT_LE(vcam->fieldOfView, 70.f);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), vcam->fieldOfView);
}

TEST_F(RaceCameraTest, ResetTargetJumpsBehindANewCarAtOnce) {
  cam->playerCar = car;
  Frames(5);
  VehicleController* other =
      PackagePrefabs::CreateCar("Other", {50.f, 0.1f, 50.f}, Quaternion::Euler(0.f, 180.f, 0.f));
  cam->playerCar = other;
  cam->distance = 5.f;
  // No frame runs after this call, so it must place the camera itself. The car faces -z, so 5 m
  // behind it is z = 50 + 5 = 55.
  cam->ResetTarget();
  const Vector3 p = cam->transform()->position();
  EXPECT_NEAR(p.x, 50.f, 0.05f);
  EXPECT_NEAR(p.z, 55.f, 0.05f);  // behind a car facing -z
  // The player camera's car is the one the player drives.
  EXPECT_EQ(VehicleSystem::Inst().activePlayerVehicle.get(), other);
}

class PedalButtonTest : public PackagesFixture {};

TEST_F(PedalButtonTest, PointerHoldsThePedal) {
  GameObject* go = GameObject::Create("Gas");
  auto* pedal = go->AddComponent<PedalButton>();
  // The handlers are called directly, so no canvas or pointer position is involved.
  pedal->OnPointerDown(PointerEvent{});
  EXPECT_TRUE(pedal->pressed());
  EXPECT_FLOAT_EQ(pedal->value(), 1.f);
  pedal->OnPointerUp(PointerEvent{});
  EXPECT_FALSE(pedal->pressed());
}

}  // namespace
}  // namespace sc::test
