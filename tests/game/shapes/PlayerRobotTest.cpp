#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/packages/character/Health.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/shapes/PlayerRobot.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PlayerRobotTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    source = Input::NewSourceId();
    Input::RegisterAxis("n");  // the robot pad's fire buttons
    Input::RegisterAxis("m");
    cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();

    GameObject* go = GameObject::Create("Robot");
    go->AddComponent<Health>();
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", 1.f, true);
    auto* anim = go->AddComponent<Animator>();
    anim->controller = ctl;
    anim->ikPass = true;
    auto* cont = go->AddComponent<ThirdPersonController>();
    cont->gravity = 0.f;
    robot = go->AddComponent<PlayerRobot>();
    robot->Reset();
    robot->cont = cont;
    robot->LeftGun = GameObject::Create("LeftGun", go->transform())->AddComponent<ArmGun>();
    robot->RightGun = GameObject::Create("RightGun", go->transform())->AddComponent<ArmGun>();
    GameObject* laserGo = GameObject::Create("Laser", go->transform());
    robot->laser = laserGo->AddComponent<Laser>();
    robot->laser->laser = laserGo->AddComponent<LineRenderer>();
    robot->laser->energy_current = robot->laser->energy_max;
  }
  void TearDown() override {
    Input::ReleaseSource(source);
    EngineFixture::TearDown();
  }

  int source = 0;
  GameObject* cam = nullptr;
  PlayerRobot* robot = nullptr;
};

TEST_F(PlayerRobotTest, WithoutHitTheAimMovesOneUnitPerPassTowardTheFarPoint) {
  cam->transform()->position(Vector3(0, 1, 0));
  Frames(3);
  const Vector3 expected = Vector3(0, 1, 100).normalized() * 3.f;
  EXPECT_LT(Vector3::Distance(robot->aimTarget(), expected), 1e-3f);
}

// The view looks down from behind at a box on the road: the aim settles on what the centre of
// the view meets, helped onto a hurtable box the wide cast grazes, never onto the road that the
// wide cast touches first.
struct AimCase {
  const char* what;
  Vector3 box;       // the foot of a 1 m cube (its middle 0.5 m higher)
  bool hurtable;     // the box carries a damage manager
  Vector3 look;      // what the view looks at, from four metres up
  Vector3 expected;  // roughly where the aim ends
};

class PlayerRobotAimTest : public PlayerRobotTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(PlayerRobotAimTest, TheAimSettlesOnTheBoxUnderTheViewNotOnTheRoad) {
  const AimCase& c = GetParam();
  GameObject* road = GameObject::Create("Road");
  road->transform()->position(Vector3(0, -0.5f, 30));
  road->AddComponent<BoxCollider>()->size(Vector3(40, 1, 80));
  GameObject* box = GameObject::Create("Box");
  box->transform()->position(c.box + Vector3(0, 0.5f, 0));
  box->AddComponent<BoxCollider>();
  if (c.hurtable) box->AddComponent<DamageManager>();
  cam->transform()->position(Vector3(0, 4, 0));
  cam->transform()->rotation(Quaternion::LookRotation(c.look - Vector3(0, 4, 0)));
  robot->transform()->position(Vector3(0, 0, 2));
  Frames(120);
  EXPECT_LT(Vector3::Distance(robot->aimTarget(), c.expected), 1.2f)
      << c.what << ": aim at " << robot->aimTarget().x << ", " << robot->aimTarget().y << ", "
      << robot->aimTarget().z;
}

INSTANTIATE_TEST_SUITE_P(
    Views, PlayerRobotAimTest,
    ::testing::Values(AimCase{"a hurtable box under the view", Vector3(0, 0, 20), true,
                              Vector3(0, 0.5f, 20), Vector3(0, 0.5f, 19.5f)},
                      AimCase{"a plain box under the view", Vector3(0, 0, 20), false,
                              Vector3(0, 0.5f, 20), Vector3(0, 0.5f, 19.5f)},
                      AimCase{"a plain box beside the view: the road", Vector3(2.5f, 0, 20), false,
                              Vector3(0, 0.5f, 20), Vector3(0, 0, 22.9f)},
                      AimCase{"a hurtable box in the air beside a level view", Vector3(2, 3.5f, 20),
                              true, Vector3(0, 4, 20), Vector3(1.5f, 4, 19.8f)}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::to_string(info.index); });

struct ConeCase {
  float yaw;  // of the view, relative to the robot facing +z
  bool left, right, laser;
};

class PlayerRobotConeTest : public PlayerRobotTest,
                            public ::testing::WithParamInterface<ConeCase> {};

// Inside a gun's cone the gun aims at the target; with no gun able to aim (the view behind the
// robot) a pressed button still fires both guns and the laser straight ahead.
TEST_P(PlayerRobotConeTest, GunsAimInsideTheirConesAndOtherwiseFireAhead) {
  cam->transform()->eulerAngles(Vector3(0, GetParam().yaw, 0));
  Input::SetAxisValue(source, "n", 1.f);
  Input::SetAxisValue(source, "m", 1.f);
  Frames(3);  // the first pass only clears the full laser's empty flag
  EXPECT_EQ(robot->LeftGun->shooting(), GetParam().left);
  EXPECT_EQ(robot->RightGun->shooting(), GetParam().right);
  EXPECT_EQ(robot->laser->laser->enabled(), GetParam().laser);
}

INSTANTIATE_TEST_SUITE_P(
    Views, PlayerRobotConeTest,
    ::testing::Values(ConeCase{0.f, true, true, true}, ConeCase{30.f, true, true, true},
                      ConeCase{45.f, false, true, true}, ConeCase{-45.f, true, false, true},
                      ConeCase{90.f, false, true, true}, ConeCase{180.f, true, true, true},
                      ConeCase{150.f, true, true, true}));

TEST_F(PlayerRobotTest, AxesReleasedFireNothing) {
  Frames(3);
  EXPECT_FALSE(robot->LeftGun->shooting());
  EXPECT_FALSE(robot->RightGun->shooting());
  EXPECT_FALSE(robot->laser->laser->enabled());
}

// A new laser fires on the first press; once it runs dry it shows the charging state (empty)
// and stays off, even with the button held, until it has refilled completely.
TEST_F(PlayerRobotTest, FreshLaserFiresAtOnceAndADryOneChargesFully) {
  GameObject* go = GameObject::Create("Laser", robot->transform());
  auto* fresh = go->AddComponent<Laser>();
  EXPECT_FALSE(fresh->empty());
  EXPECT_FLOAT_EQ(fresh->energy_current, fresh->energy_max);
  go->SetActive(false);

  Frames(1);  // the robot starts, fitting its laser from the worn head
  robot->laser->energy_max = 0.1f;
  robot->laser->energy_current = 0.1f;
  robot->laser->rechargespeed = 1.f;
  Input::SetAxisValue(source, "m", 1.f);
  Frames(1);
  EXPECT_TRUE(robot->laser->laser->enabled());
  int frames = 0;
  while (!robot->laser->empty() && ++frames < 50) Frames(1);
  ASSERT_TRUE(robot->laser->empty());
  Frames(1);
  EXPECT_FALSE(robot->laser->laser->enabled()) << "a dry laser does not fire";
  EXPECT_TRUE(robot->laser->empty()) << "still charging";
  EXPECT_LT(robot->laser->energy_current, robot->laser->energy_max);
  while (robot->laser->empty() && ++frames < 100) Frames(1);
  ASSERT_FALSE(robot->laser->empty());
  EXPECT_FLOAT_EQ(robot->laser->energy_current, robot->laser->energy_max) << "only when full";
  Frames(1);
  EXPECT_TRUE(robot->laser->laser->enabled()) << "fires again once full";
}

}  // namespace
}  // namespace sc
