/*
 * Drives physically simulated cars and checks acceleration, steering, braking, reversing, engine
 * state, player input and registration with the vehicle system. Tests create settled cars with
 * Car, set the input fields and let time pass; inputs set from code stay in force until changed,
 * unless the car is the player's. Comparisons put two cars in separate lanes so that both live
 * through the same steps. The later tests disturb the physics body, hide and reshow a car, or
 * leave out its wheels.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/packages/vehicles/MobileButtons.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/packages/PackagesFixture.h"

namespace sc::test {
namespace {

class VehicleControllerTest : public PackagesFixture {
 protected:
  void SetUp() override {
    PackagesFixture::SetUp();
    Ground();
  }
  // A car on the ground at x = lane, facing +z, settled on its suspension.
  VehicleController* Car(float lane = 0.f) {
    VehicleController* car = PackagePrefabs::CreateCar("Car", {lane, 0.1f, 0.f});
    // The whole scene moves on, so cars made earlier settle for this time too.
    Seconds(0.5);
    return car;
  }
  // Drives with full gas for `seconds`, then takes the foot off.
  void Accelerate(VehicleController* car, double seconds) {
    // The brake is not touched, so the car is still rolling when this returns.
    car->gasInput = 1.f;
    Seconds(seconds);
    car->gasInput = 0.f;
  }
  // Runs until the car stands still (or `limit` seconds); returns the distance it covered.
  float RollOut(VehicleController* car, double limit = 20.0) {
    const Vector3 from = car->transform()->position();
    // Speed is looked at every 0.1 s. Running into the limit is not reported, so callers check the
    // speed afterwards. The result is the straight line from start to end, not the path driven.
    for (double t = 0; t < limit && car->speed() > 0.5f; t += 0.1) Seconds(0.1);
    return Vector3::Distance(from, car->transform()->position());
  }
};

TEST_F(VehicleControllerTest, AcceleratesStraightAheadOnFourWheels) {
  VehicleController* car = Car();
  EXPECT_EQ(car->groundedWheels(), 4);
  EXPECT_NEAR(car->speed(), 0.f, 0.5f);  // parked without input
  Accelerate(car, 3.0);
  const Vector3 p = car->transform()->position();
  EXPECT_GT(car->forwardSpeed(), 10.f);
  // speed() is in km/h and forwardSpeed() in m/s, so 10 m/s should read as 36.
  EXPECT_NEAR(car->speed(), car->forwardSpeed() * 3.6f, 1.f);
  EXPECT_GT(p.z, 15.f);
  EXPECT_NEAR(p.x, 0.f, 0.2f);
  EXPECT_GT(car->transform()->up().y, 0.99f);
  EXPECT_EQ(car->groundedWheels(), 4);
  EXPECT_GT(car->currentGear(), 0);
}

TEST_F(VehicleControllerTest, SteersTowardTheSignOfTheInput) {
  for (float steer : {1.f, -1.f}) {
    VehicleController* car = Car();
    car->gasInput = 0.6f;
    car->steerInput = steer;
    Seconds(3.0);
    // Euler angles may come as 0 to 360, so DeltaAngle brings the yaw into -180 to 180. A left
    // turn to 300 becomes -60, and times a steer of -1 that is 60, which passes the same check as
    // a right turn.
    const float yaw = Mathf::DeltaAngle(0.f, car->transform()->eulerAngles().y);
    EXPECT_GT(yaw * steer, 45.f) << "steer " << steer;
    EXPECT_GT(car->transform()->position().x * steer, 3.f) << "steer " << steer;
    EXPECT_GT(car->transform()->up().y, 0.95f);  // leans, does not roll over
    // The next round puts its car on the same spot, so this one must be gone at once.
    DestroyImmediate(car->gameObject());
  }
}

TEST_F(VehicleControllerTest, BrakesToAStopAndTheBrakeTorqueSetsHowFast) {
  // Two cars side by side at the same speed; the one with twice the brake torque stops sooner.
  VehicleController* soft = Car(-10.f);
  VehicleController* hard = Car(10.f);
  hard->brakeTorque = soft->brakeTorque * 2.f;
  soft->gasInput = hard->gasInput = 1.f;
  Seconds(3.0);
  soft->gasInput = hard->gasInput = 0.f;
  // Braking distances can only be compared from equal speeds, so the test ends here if they
  // differ.
  ASSERT_NEAR(soft->speed(), hard->speed(), 1.f);
  soft->brakeInput = hard->brakeInput = 1.f;
  const float zSoft = soft->transform()->position().z;
  const float zHard = hard->transform()->position().z;
  double t = 0;
  while (soft->speed() > 0.5f && t < 10) {
    Seconds(0.02);
    t += 0.02;
    // A brake held at a standstill puts the car into reverse, which would spoil the measured
    // distance. The car that stops first is therefore held by its handbrake while the other still
    // brakes.
    if (hard->speed() < 0.5f) hard->brakeInput = 0.f, hard->handbrakeInput = 1.f;
  }
  soft->brakeInput = 0.f;
  soft->handbrakeInput = 1.f;
  const float softDistance = soft->transform()->position().z - zSoft;
  const float hardDistance = hard->transform()->position().z - zHard;
  EXPECT_LT(t, 4.0);
  EXPECT_GT(softDistance, 1.f);
  // With constant deceleration, twice the braking would halve the distance; the check asks for
  // just 15% less.
  EXPECT_LT(hardDistance, softDistance * 0.85f);
  Seconds(1.0);
  EXPECT_LT(soft->speed(), 0.5f);
  EXPECT_LT(hard->speed(), 0.5f);
}

TEST_F(VehicleControllerTest, MoreEngineTorqueAcceleratesHarder) {
  VehicleController* base = Car(-10.f);
  VehicleController* strong = Car(10.f);
  strong->maxEngineTorque = base->maxEngineTorque * 1.5f;
  base->gasInput = strong->gasInput = 1.f;
  Seconds(2.0);
  // Half as much torque again must give over a fifth more speed after the same 2 s.
  EXPECT_GT(strong->speed(), base->speed() * 1.2f);
}

TEST_F(VehicleControllerTest, StopsWithTheEngineKilledAndGoesAgainWhenStarted) {
  VehicleController* car = Car();
  Accelerate(car, 2.0);
  car->KillEngine();
  EXPECT_FALSE(car->engineRunning());
  car->gasInput = 1.f;  // the pedal does nothing now
  const float before = car->speed();
  Seconds(1.0);
  EXPECT_LT(car->speed(), before);
  RollOut(car);
  EXPECT_LT(car->speed(), 0.5f);
  // The gas is still pressed from here on, so staying within 0.1 m shows that a dead engine gives
  // no drive.
  const float z = car->transform()->position().z;
  Seconds(1.0);
  EXPECT_NEAR(car->transform()->position().z, z, 0.1f);
  // No new input is needed: the gas held since the engine was killed takes effect again.
  car->StartEngine();
  Seconds(1.0);
  EXPECT_GT(car->speed(), 10.f);
}

TEST_F(VehicleControllerTest, HoldsTheTopSpeed) {
  VehicleController* car = Car();
  car->topSpeed = 60.f;
  car->gears.clear();
  // One gear replaces the whole list, so no gear change plays a part in the result.
  car->gears.push_back(Gear{2.f, 60.f});
  car->gasInput = 1.f;
  float fastest = 0.f;
  // Ten seconds in steps of 0.25 s. Keeping the highest reading also shows an overshoot that a
  // single reading at the end could miss.
  for (int i = 0; i < 40; ++i) {
    Seconds(0.25);
    fastest = Mathf::Max(fastest, car->speed());
  }
  EXPECT_GT(fastest, 55.f);
  EXPECT_LT(fastest, 62.f);
}

TEST_F(VehicleControllerTest, HeldBrakeAtAStandstillReverses) {
  VehicleController* car = Car();
  car->brakeInput = 1.f;
  Seconds(3.0);
  // Negative means backwards; -2 m/s is 7.2 km/h, while the limit below is compared with the
  // unsigned speed in km/h.
  EXPECT_LT(car->forwardSpeed(), -2.f);
  EXPECT_LT(car->speed(), car->reverseTopSpeed + 1.f);
  EXPECT_LT(car->transform()->position().z, -2.f);
}

TEST_F(VehicleControllerTest, ThePlayerVehicleReadsTheAxesAndThePedals) {
  VehicleController* player = Car(-10.f);
  VehicleController* other = Car(10.f);
  VehicleSystem::Inst().RegisterPlayerVehicle(player);
  Hold("Vertical", 1.f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(player->gasInput, 1.f);
  EXPECT_GT(player->speed(), 5.f);
  EXPECT_LT(other->speed(), 0.5f);  // not the player's: left to code
  // The axis is let go first, so any gas seen below can come only from the pedals.
  Let("Vertical");

  GameObject* pad = GameObject::Create("Pad");
  auto* buttons = pad->AddComponent<MobileButtons>();
  buttons->gas = GameObject::Create("Gas", pad->transform())->AddComponent<PedalButton>();
  buttons->brake = GameObject::Create("Brake", pad->transform())->AddComponent<PedalButton>();
  // Adding the component is enough to make it the system's current set of buttons.
  EXPECT_EQ(VehicleSystem::Inst().mobileButtons.get(), buttons);
  buttons->gas->Press();
  Frames(1);
  EXPECT_FLOAT_EQ(player->gasInput, 1.f);
  buttons->gas->Release();
  buttons->brake->pressed(true);
  Frames(1);
  EXPECT_FLOAT_EQ(player->gasInput, 0.f);
  EXPECT_FLOAT_EQ(player->brakeInput, 1.f);
  pad->SetActive(false);  // hidden pedals let go
  EXPECT_FALSE(buttons->brake->pressed());
}

TEST_F(VehicleControllerTest, WithoutControlThePlayerCannotDriveButABrakeFromCodeHolds) {
  VehicleController* car = Car();
  VehicleSystem::Inst().RegisterPlayerVehicle(car);
  // Without control the car sets its own inputs: gas to 0 and handbrake to 1, although the axis is
  // held.
  car->canControl = false;
  Hold("Vertical", 1.f);
  Seconds(1.0);
  EXPECT_LT(car->speed(), 0.5f);
  EXPECT_FLOAT_EQ(car->gasInput, 0.f);
  EXPECT_FLOAT_EQ(car->handbrakeInput, 1.f);
  // The axis has been held all along, so the car must pick it up again without a new press.
  car->canControl = true;
  Seconds(1.0);
  EXPECT_GT(car->speed(), 5.f);
  // The race's finish: brake input 100 (a full brake), engine off, control taken away.
  car->brakeInput = 100.f;
  car->KillEngine();
  car->canControl = false;
  RollOut(car, 5.0);
  EXPECT_LT(car->speed(), 0.5f);
}

TEST_F(VehicleControllerTest, VehicleSystemListsEnabledVehicles) {
  VehicleController* a = Car(-10.f);
  VehicleController* b = Car(10.f);
  auto& vs = VehicleSystem::Inst();
  // Nothing registers the cars here; they are listed from being created.
  EXPECT_TRUE(vs.Contains(a));
  EXPECT_TRUE(vs.Contains(b));
  vs.RegisterPlayerVehicle(b, true);  // the player's car is the only one listed
  EXPECT_EQ(vs.allVehicles.size(), 1u);
  EXPECT_EQ(vs.activePlayerVehicle.get(), b);
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(vs.Contains(b));
}

// Changes the car's body from a FixedUpdate that runs after the car's own, right before the
// physics step (as a tornado or a strike would).
class BodyMeddler : public Behaviour {
  SC_OBJECT(BodyMeddler, Behaviour)
  Ref<Rigidbody> body;
  int step = 0;
  BodyMeddler() { UseHooks(kFixedUpdate); }
  void FixedUpdate() override {
    ++step;
    // The body is kinematic from step 10 to 20 and disabled from 30 to 40, then gains a collider
    // at 50. The gaps let the car drive normally between the changes.
    if (step == 10) body->isKinematic(true);
    if (step == 20) body->isKinematic(false);
    if (step == 30) body->enabled(false);
    if (step == 40) body->enabled(true);
    if (step == 50) {  // a new collider rebuilds the body's shape
      GameObject* bumper = GameObject::Create("Bumper", body->transform());
      // Its lower edge is 0.6 - 0.15 = 0.45 above the body's origin, which keeps it off the
      // ground.
      bumper->transform()->localPosition({0.f, 0.6f, 2.2f});
      bumper->AddComponent<BoxCollider>()->size({1.8f, 0.3f, 0.2f});
    }
  }
};

TEST_F(VehicleControllerTest, SurvivesItsBodyBeingFrozenRemovedOrRebuiltBeforeAStep) {
  VehicleController* car = Car();
  auto* meddler = GameObject::Create("Meddler")->AddComponent<BodyMeddler>();
  // Has to be set before the tenth step, when FixedUpdate first uses it.
  meddler->body = car->rigidbody();
  car->gasInput = 1.f;
  Seconds(2.0);
  // More than 60 steps means that the last change, at step 50, was made and the car drove on after
  // it.
  EXPECT_GT(meddler->step, 60);
  EXPECT_GT(car->speed(), 10.f);
  EXPECT_EQ(car->groundedWheels(), 4);
  EXPECT_GT(car->transform()->up().y, 0.99f);
}

// Pooled traffic hides a car and shows it again elsewhere; every showing must drive as the first.
TEST_F(VehicleControllerTest, ACarHiddenAndShownAgainDrivesAsItDidTheFirstTime) {
  VehicleController* car = Car();
  const Vector3 start = car->transform()->position();
  float first = 0.f;
  // Round 0 sets the distance that rounds 1 and 2 must match within 5%, so 20 m would allow 1 m
  // either way.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      // The car is still rolling when it is hidden, so leftover motion must not carry over into
      // the next showing.
      car->gameObject()->SetActive(false);
      Seconds(0.2);
      car->transform()->SetPositionAndRotation(start, Quaternion::identity());
      car->gameObject()->SetActive(true);
      // The same settling time as in Car, so that every round starts from the same state.
      Seconds(0.5);
    }
    EXPECT_EQ(car->groundedWheels(), 4);
    Accelerate(car, 2.0);
    const float covered = Vector3::Distance(start, car->transform()->position());
    if (round == 0) first = covered;
    EXPECT_GT(covered, 5.f);
    EXPECT_NEAR(covered, first, 0.05f * first);
    EXPECT_GT(car->transform()->up().y, 0.99f);
  }
}

TEST_F(VehicleControllerTest, ACarWithoutFourWheelsSaysSoAndStaysPut) {
  // Must exist before the component is added, because the message is expected during AddComponent.
  LogCapture log;
  GameObject* go = GameObject::Create("Cart");
  go->transform()->position({0.f, 1.f, 0.f});
  go->AddComponent<Rigidbody>()->mass(300.f);
  auto* vc = go->AddComponent<VehicleController>();
  EXPECT_FALSE(vc->isValid());
  EXPECT_TRUE(log.Contains("four wheel colliders"));
  vc->gasInput = 1.f;
  Seconds(0.5);
  // Exactly 0 in spite of full gas, where a parked car with wheels is allowed a little movement.
  EXPECT_FLOAT_EQ(vc->speed(), 0.f);
}

}  // namespace
}  // namespace sc::test
