// The chairs as player bodies: handed to the player with TransformTo(transformer), they take
// over with their shape's pad and camera rig, and leaving them removes them one second later.
#include <gtest/gtest.h>

#include <memory>

#include "engine/packages/Prefabs.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/FlyingChair.h"
#include "tests/game/shapes/PlayerScene.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class ChairsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = std::make_unique<test::PlayerScene>(true);
    scene->controller->TransformTo(ShapeID::Robot, Vector3(3, 0, 0), Vector3::zero());
    Frames(60);
  }
  void TearDown() override {
    // The scene is released before the base fixture tears down, the reverse of SetUp, so it is
    // destroyed while the engine it was built in is still up.
    scene.reset();
    EngineFixture::TearDown();
  }
  std::unique_ptr<test::PlayerScene> scene;
};

// One row per chair. Both make and pad can be filled in before a scene exists: make is called
// inside the test body, and pad is a pointer to member that is resolved against the current scene
// with (*scene).*(c.pad).
struct ChairCase {
  const char* name;
  Player* (*make)();
  ShapeID shape;
  Controls* test::PlayerScene::*pad;
};

Player* MakeBladeChair() {
  VehicleController* vc =
      PackagePrefabs::CreateCar("BladeChair", Vector3::zero(), Quaternion::identity());
  GameObject* go = vc->gameObject();
  // The object stays inactive while the chair is added and wired, so car is already set when
  // TransformTo brings the chair into play.
  go->SetActive(false);
  auto* chair = test::PlayerScene::Setup(go->AddComponent<CuttingChair>(), 6.f, 3.f, 10.f);
  chair->car = vc;
  return chair;
}

Player* MakeFlyingChair() {
  GameObject* go = GameObject::Create("FlyingChair");
  go->SetActive(false);
  return test::PlayerScene::Setup(go->AddComponent<FlyingChair>(), -9.f, 4.f, 15.f);
}

class ChairsRemovalTest : public ChairsTest, public ::testing::WithParamInterface<ChairCase> {};

TEST_P(ChairsRemovalTest, TheChairTakesOverWithItsPadAndGoesOneSecondAfterTheRiderLeaves) {
  const ChairCase& c = GetParam();
  Player* chair = c.make();
  // A Ref reads as false once its object is destroyed, so it can still be asked after the removal;
  // the raw chair pointer must not be dereferenced by then.
  Ref<GameObject> chairGo(chair->gameObject());
  ASSERT_TRUE(scene->controller->TransformTo(chair));
  Frames(60);
  EXPECT_EQ(PlayerController::active(), chair);
  EXPECT_EQ(chair->shape(), c.shape);
  EXPECT_EQ(Controls::active(), (*scene).*(c.pad));
  // Not one of the character's own shapes.
  for (const Ref<Transformer>& body : scene->controller->Shapes) EXPECT_NE(body.get(), chair);

  scene->controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  // The two waits bracket the one-second delay: at 0.9 s the chair is switched off but still
  // exists, and at 0.9 + 0.2 = 1.1 s it is gone.
  Seconds(0.9);
  EXPECT_TRUE(chairGo);
  EXPECT_FALSE(chairGo->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(chairGo);
  EXPECT_EQ(PlayerController::active(), scene->robot);
}

INSTANTIATE_TEST_SUITE_P(Chairs, ChairsRemovalTest,
                         ::testing::Values(ChairCase{"BladeChair", &MakeBladeChair, ShapeID::Car,
                                                     &test::PlayerScene::carPad},
                                           ChairCase{"FlyingChair", &MakeFlyingChair, ShapeID::Fly,
                                                     &test::PlayerScene::flyPad}),
                         [](const ::testing::TestParamInfo<ChairCase>& info) {
                           // GoogleTest appends this to the test name, so each name must be unique
                           // and made of letters, digits or underscores, without spaces.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sc
