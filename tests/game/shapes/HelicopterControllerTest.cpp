/*
 * Flies a helicopter controller on hand-set input for a fixed number of frames and compares engine
 * force, lift, tilt, yaw and rotor angle with worked-out numbers. The fixture builds one flyer
 * with a main and a tail rotor as its children, and feeds axis values in under an input source of
 * its own. The expected values count on 0.02 s per frame, so another default frame length would
 * shift them.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "game/shapes/HelicopterController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class HelicopterControllerTest : public test::EngineFixture {
 protected:
  // The base set-up comes first because the objects made here need the engine. Gravity and angular
  // drag are off, so the speeds the tests read come from the controller's own forces.
  void SetUp() override {
    EngineFixture::SetUp();
    source = Input::NewSourceId();
    GameObject* go = GameObject::Create("Flyer");
    body = go->AddComponent<Rigidbody>();
    body->mass(2.f);
    body->useGravity(false);
    body->angularDrag(0.f);
    go->AddComponent<SphereCollider>();
    sound = go->AddComponent<AudioSource>();
    heli = go->AddComponent<HelicopterController>();
    heli->HelicopterModel = body;
    heli->HelicopterSound = sound;
    main = GameObject::Create("Main", go->transform())->AddComponent<HeliRotorController>();
    tail = GameObject::Create("Tail", go->transform())->AddComponent<HeliRotorController>();
    heli->MainRotors.emplace_back(main);
    heli->SubRotors.emplace_back(tail);
  }
  void TearDown() override {
    // An axis value set once holds over many frames, so the source is released here to keep it
    // from reaching the next test.
    Input::ReleaseSource(source);
    EngineFixture::TearDown();
  }
  void Axis(const char* name, float value) { Input::SetAxisValue(source, name, value); }

  int source = 0;
  Rigidbody* body = nullptr;
  AudioSource* sound = nullptr;
  HelicopterController* heli = nullptr;
  HeliRotorController* main = nullptr;
  HeliRotorController* tail = nullptr;
};

TEST_F(HelicopterControllerTest, ClimbStopsAt200WithRotorsAndPitchAtTheirCaps) {
  heli->EffectiveHeight = 1e6f;  // keep the climb's lift from mattering here
  heli->Up = true;
  Frames(75);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 37.5f);
  EXPECT_FLOAT_EQ(main->RotarSpeed(), 3000.f);
  EXPECT_FLOAT_EQ(tail->RotarSpeed(), 1500.f);
  EXPECT_FLOAT_EQ(sound->pitch, 37.5f / 40.f);
  Frames(325);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 200.f);
  Frames(50);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 200.f);
  EXPECT_FLOAT_EQ(main->RotarSpeed(), 3000.f);
  EXPECT_FLOAT_EQ(tail->RotarSpeed(), 3000.f);
  EXPECT_FLOAT_EQ(sound->pitch, 1.2f);
  EXPECT_GT(body->velocity().y, 0.f);

  heli->Up = false;  // the reached force is kept
  Frames(5);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 200.f);
}

TEST_F(HelicopterControllerTest, DescendStaysAboveMinusFiveAndLowersTheFadingHeight) {
  heli->Down = true;
  Frames(20);
  // Each step takes off 0.6. Eight steps give -4.8, still above -5, so a ninth is taken and gives
  // -5.4; the eleven frames left change nothing.
  EXPECT_NEAR(heli->EngineForce(), -5.4f, 1e-4f);  // nine steps to pass -5
  EXPECT_NEAR(heli->EffectiveHeight, 100.f - 20 * 50 * 0.02f, 1e-3f);
  EXPECT_LT(body->velocity().y, 0.f);
}

struct LiftCase {
  float height;
  float effectiveHeight;
  float share;  // of the full EngineForce x mass
};

class HelicopterControllerLiftTest : public HelicopterControllerTest,
                                     public ::testing::WithParamInterface<LiftCase> {};

// The share is 1 - height / effectiveHeight, kept between 0 and 1: at 50 of 100 it is 0.5, for a
// speed of 10 x 0.5 x 0.02 = 0.1. Below zero height the lift is full, and an effective height of 0
// must give none instead of dividing by zero.
TEST_P(HelicopterControllerLiftTest, LiftFadesWithHeight) {
  body->transform()->position(Vector3(0, GetParam().height, 0));
  heli->EffectiveHeight = GetParam().effectiveHeight;
  heli->EngineForce(10.f);
  Frames(1);
  // Lift is EngineForce x w x mass, so the body gains EngineForce x w x dt of speed.
  EXPECT_NEAR(body->velocity().y, 10.f * GetParam().share * 0.02f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Heights, HelicopterControllerLiftTest,
                         ::testing::Values(LiftCase{0.f, 100.f, 1.f}, LiftCase{-10.f, 100.f, 1.f},
                                           LiftCase{50.f, 100.f, 0.5f}, LiftCase{100.f, 100.f, 0.f},
                                           LiftCase{150.f, 100.f, 0.f}, LiftCase{0.f, 0.f, 0.f}));

TEST_F(HelicopterControllerTest, PulledBackStickPushesBackwardAndPitchesDown) {
  Axis("Vertical", -1.f);
  Frames(1);
  EXPECT_NEAR(heli->hTilt.y, -20.f * 0.02f, 1e-5f);
  Frames(9);
  EXPECT_LT(Vector3::Dot(body->velocity(), body->transform()->forward()), 0.f);
  EXPECT_LT(heli->hTilt.y, -3.f);
  EXPECT_NEAR(heli->hTilt.x, 0.f, 1e-6f);
  const Vector3 e = body->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 360.f + heli->hTilt.y, 1e-2f);  // pitch reads back in [0, 360)
}

TEST_F(HelicopterControllerTest, MouseDragYawsWithoutRoll) {
  Axis("Mouse X", 1.f);
  Frames(10);
  EXPECT_GT(heli->hTurn, 0.f);
  EXPECT_GT(body->angularVelocity().y, 0.f);
  EXPECT_NEAR(heli->hTilt.x, 0.f, 1e-6f);
  const Vector3 e = body->transform()->localEulerAngles();
  EXPECT_GT(e.y, 0.f);
  // A roll just under zero reads back as almost 360, so the angle is first moved into -180 to 180:
  // 359.99 becomes -0.01.
  EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 1e-2f);
}

TEST_F(HelicopterControllerTest, SidewaysStickRollsAndTakesOverFromTheDrag) {
  // The two axes get opposite signs, so the sign of hTurn tells which one was used.
  Axis("Mouse X", -1.f);
  Axis("Horizontal", 1.f);
  Frames(1);
  EXPECT_NEAR(heli->hTurn, 3.f * 0.02f * 3.f, 1e-5f);  // Horizontal (1) wins over Mouse X
  EXPECT_NEAR(heli->hTilt.x, 30.f * 0.02f, 1e-5f);
}

// Up and Down stay false, and the numbers need the helicopter to leave the hand-set rotor speed
// alone: 90 frames of 100 x 2 x 0.02 = 4 degrees make one full turn.
TEST_F(HelicopterControllerTest, RotorSpinsAboutItsAxisAndWrapsKeepingSign) {
  main->transform()->localEulerAngles(Vector3(10, 0, 0));
  main->RotateAxis = HeliRotorController::Axis::Z;
  main->speed = 2.f;
  main->RotarSpeed(100.f);  // 4 degrees per 0.02 s frame
  Frames(1);                // Start records the original angles first
  EXPECT_NEAR(main->OriginalRotate.x, 10.f, 1e-3f);
  EXPECT_NEAR(main->rotateDegree, 4.f, 1e-4f);
  Frames(89);
  EXPECT_NEAR(main->rotateDegree, 0.f, 1e-2f);  // 360 wraps to 0
  const Vector3 e = main->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 10.f, 1e-2f);

  // -359 - 4 = -363 wraps to -3, not to 357.
  main->rotateDegree = -359.f;
  main->RotarSpeed(-100.f);
  Frames(1);
  EXPECT_NEAR(main->rotateDegree, -3.f, 1e-3f);
}

}  // namespace
}  // namespace sc
