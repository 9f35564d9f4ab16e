// The sounds of the shapes scene: the player's car engine climbs with its speed and its boost
// roars, every loop holds still under a paused game, the dinosaur roars into its fire-breath,
// a car of the city hums until it is struck, and other bodies step and shoot aloud.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/audio/GameSounds.h"
#include "content/demo/ShapesScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "game/core/ShapeSounds.h"
#include "game/core/VehicleSound.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class ShapeSoundsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    content::RegisterAll();
    content::InstallStartupHooks();
    ASSERT_NE(SceneManager::LoadSceneAsync(content::kShapesSceneName), nullptr);
    for (int i = 0; i < 120 && !(PlayerController::active() && Sounds()); ++i) Frames(1, 1.0 / 60);
    ASSERT_NE(Sounds(), nullptr);
  }
  static ShapeSounds* Sounds() {
    GameObject* obj = GameObject::Find("ShapeSounds");
    return obj ? obj->GetComponent<ShapeSounds>() : nullptr;
  }
  // Until `shape` is the body in use.
  static void Become(ShapeID shape) {
    PlayerController::Inst()->TransformTo(shape, Vector3::zero(), Vector3::zero());
    for (int i = 0; i < 300; ++i) {
      Frames(1, 1.0 / 60);
      if (PlayerController::active() && PlayerController::active()->shape() == shape) return;
    }
    FAIL() << "never became shape " << static_cast<int>(shape);
  }
  static void BecomeCar() {
    Become(ShapeID::Car);
    Frames(2, 1.0 / 60);
    ASSERT_TRUE(Sounds()->Engine->isPlaying());
  }
};

TEST_F(ShapeSoundsTest, TheEngineClimbsWithTheCarsSpeed) {
  BecomeCar();
  AudioSource* engine = Sounds()->Engine.get();
  Frames(30, 1.0 / 60);
  const float idle = engine->pitch;
  const int input = Input::NewSourceId();
  Input::SetAxisValue(input, "Vertical", 1);
  Frames(180, 1.0 / 60);
  Input::ReleaseAxis(input, "Vertical");
  EXPECT_GT(engine->pitch, idle + 0.2f);
  EXPECT_EQ(engine->transform()->position(), PlayerController::active()->transform()->position())
      << "heard from the car";

  // The same law by numbers: idle, rising, and held at the top.
  EXPECT_FLOAT_EQ(ShapeSounds::EnginePitch(0, 180), 0.6f);
  EXPECT_LT(ShapeSounds::EnginePitch(40, 180), ShapeSounds::EnginePitch(80, 180));
  EXPECT_FLOAT_EQ(ShapeSounds::EnginePitch(180, 180), 2.1f);
  EXPECT_FLOAT_EQ(ShapeSounds::EnginePitch(400, 180), 2.1f);
  EXPECT_FLOAT_EQ(ShapeSounds::EnginePitch(-40, 180), ShapeSounds::EnginePitch(40, 180))
      << "reversing revs too";
}

TEST_F(ShapeSoundsTest, APausedGameHoldsTheLoopsAndLetsThemGoOn) {
  BecomeCar();
  AudioSource* engine = Sounds()->Engine.get();
  Time::timeScale(0);
  Frames(2, 1.0 / 60);
  EXPECT_TRUE(engine->isPaused());
  Time::timeScale(1);
  Frames(2, 1.0 / 60);
  EXPECT_FALSE(engine->isPaused());
  EXPECT_TRUE(engine->isPlaying());
}

TEST_F(ShapeSoundsTest, CarsOfTheCityRunTheirEnginesUntilTheyAreStruck) {
  VehicleController* vc = PackagePrefabs::CreateCar("Traffic", Vector3(0, 0.5f, 30));
  content::AddVehicleSounds(vc->gameObject());
  Frames(3, 1.0 / 60);
  auto* sound = vc->GetComponentInChildren<VehicleSound>();
  ASSERT_NE(sound, nullptr);
  AudioSource* engine = sound->source.get();
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->isPlaying());
  EXPECT_EQ(engine->clip->name(), "engine_loop");
  EXPECT_EQ(vc->GetComponent<AudioSource>()->clip->name(), "car_horn") << "the horn, on the car";

  Time::timeScale(0);
  Frames(1, 1.0 / 60);
  EXPECT_TRUE(engine->isPaused());
  Time::timeScale(1);
  vc->enabled(false);  // as a strike leaves it
  Frames(1, 1.0 / 60);
  EXPECT_FALSE(engine->isPlaying());
  EXPECT_FALSE(engine->isPaused());
}

TEST_F(ShapeSoundsTest, TheDinosaurRoarsIntoItsFireBreath) {
  Become(ShapeID::Dino);
  auto* dino = dynamic_cast<PlayerDino*>(PlayerController::active());
  ASSERT_NE(dino, nullptr);
  Frames(5, 1.0 / 60);
  Audio::headless().Clear();
  dino->FireEvent(1);
  Frames(2, 1.0 / 60);
  AudioSource* fire = Sounds()->Fire.get();
  EXPECT_TRUE(fire->isPlaying());
  EXPECT_EQ(Audio::headless().CountOf("dino_roar"), 1);
  EXPECT_EQ(fire->transform()->position(), dino->transform()->position());
  dino->FireEvent(0);
  Frames(2, 1.0 / 60);
  EXPECT_FALSE(fire->isPlaying());
}

TEST_F(ShapeSoundsTest, TheBoostRoarsEachTimeItLights) {
  BecomeCar();
  auto* car = dynamic_cast<PlayerCar*>(PlayerController::active());
  ASSERT_NE(car, nullptr);
  Audio::headless().Clear();
  for (bool on : {true, true, false, true}) {
    car->UseNitro(on);
    Frames(2, 1.0 / 60);
  }
  EXPECT_EQ(Audio::headless().CountOf("nitro"), 2);
}

// Bodies that are not the player's: a robot walking five strides is heard five times (a jump to
// a new place is none), and each shot of its gun once.
TEST_F(ShapeSoundsTest, OtherBodiesStepAndShootAloud) {
  GameObject* robot = GameObject::Create("EnemyRobot");
  auto* gun = GameObject::Create("Gun", robot->transform())->AddComponent<WeaponLauncher>();
  gun->fireRate = 0.1f;
  robot->AddComponent<WeaponController>();
  content::AddBodySounds(robot, content::BodyKind::Robot);
  Frames(2, 1.0 / 60);
  Audio::headless().Clear();
  for (int f = 0; f < 150; ++f) {  // 1.5 m per 0.3 s: 7.5 m in all
    robot->transform()->position(robot->transform()->position() + Vector3(0, 0, 0.05f));
    Frames(1, 1.0 / 60);
  }
  EXPECT_EQ(Audio::headless().CountOf("step_robot_2"), 5);
  robot->transform()->position(Vector3(300, 0, 0));
  Frames(2, 1.0 / 60);
  EXPECT_EQ(Audio::headless().CountOf("step_robot_2"), 5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(gun->Shoot());
    Frames(12, 1.0 / 60);
  }
  EXPECT_EQ(Audio::headless().CountOf("arm_gun"), 3);
}

}  // namespace
}  // namespace sc
