// The gameplay scene played through its pads: the mode puts the player in as the robot with the
// robot pad shown, and each transformation button, tapped through the event system, brings in
// its shape with that shape's own pad.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/core/Manager.h"
#include "game/modes/Mode.h"
#include "game/shapes/CarControls.h"
#include "game/shapes/DinoControls.h"
#include "game/shapes/FlyControls.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/NitroCustom.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/RobotControls.h"
#include "game/ui/HUD.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Loads the complete gameplay scene with saved values kept in memory and plays it with scripted
// touches in steps of 1/60 s. A tap on a transformation button changes the player's body, and the
// shown pad, camera and stamina bar have to follow it. The first test goes through all the shapes
// and compares these after each change; the second holds buttons down and checks that their effect
// ends on release or when the pad closes. Content must be registered before the scene is loaded by
// name.
class GameplaySceneTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    content::RegisterAll();
  }
  void TearDown() override {
    // The engine goes first, so the store is still there while the scene is being taken down.
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }

  // Every pad under the gameplay screen is shown exactly when it is `shown`.
  static void ExpectOnlyShown(const Controls* shown) {
    Gameplay* screen = Gameplay::Inst();
    ASSERT_NE(screen, nullptr);
    for (Transform* child : screen->transform()->children()) {
      auto* pad = child->gameObject()->GetComponent<Controls>();
      // Children of the screen that are not pads may be visible or hidden freely, so they are
      // passed over.
      if (!pad) continue;
      EXPECT_EQ(pad->gameObject()->activeSelf(), pad == shown) << child->gameObject()->name();
    }
  }
};

// Compares the exact type, so a pad class derived from another does not pass for its base, as it
// would with dynamic_cast. A null pad gives false.
template <class Pad>
bool Is(const Controls* pad) {
  return pad && typeid(*pad) == typeid(Pad);
}

TEST_F(GameplaySceneTest, TransformationButtonsOpenEachShapesOwnPad) {
  // Capturing starts before the load, so errors logged while the scene is being built count in the
  // final check too.
  LogCapture log;
  SceneManager::LoadScene("Gameplay");
  // 120 frames of 1/60 s give the mode two seconds to start and bring the robot in.
  Frames(120, 1.0 / 60);

  ASSERT_NE(Mode::Inst(), nullptr);
  EXPECT_EQ(Mode::Inst()->id(), Mode::ID::Career);
  Player* body = PlayerController::active();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->shape(), ShapeID::Robot);
  EXPECT_TRUE(Is<RobotControls>(Controls::active()));
  ExpectOnlyShown(Controls::active());
  ASSERT_NE(Panel::active(), nullptr);
  EXPECT_EQ(Panel::active()->id(), Panel::ID::Gameplay);
  ASSERT_NE(HUD::Inst(), nullptr);
  EXPECT_TRUE(HUD::Inst()->StaminaBar->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(HUD::Inst()->HealthBar->value(), HUD::Inst()->HealthBar->maxValue());

  struct Step {
    const char* button;
    ShapeID shape;
    // Each step carries its own instance of Is, which lets one loop check for a different pad
    // class each time.
    bool (*isPad)(const Controls*);
  } steps[] = {{"btn_Car", ShapeID::Car, &Is<CarControls>},
               {"btn_Truck", ShapeID::Truck, &Is<TruckControls>},
               {"btn_Dino", ShapeID::Dino, &Is<DinoControls>},
               {"btn_Fly", ShapeID::Fly, &Is<FlyControls>},
               {"btn_Robot", ShapeID::Robot, &Is<RobotControls>}};
  ScriptedInput finger;
  // Every tap starts from the pad the previous step opened. Robot comes last because the scene
  // already starts as the robot, so returning to it is a real change.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    GameObject* button = GameObject::Find(s.button);
    ASSERT_NE(button, nullptr);
    // The button found is the one on the pad shown (the hidden pads' copies are not found).
    EXPECT_EQ(button->GetComponentInParent<Controls>(), Controls::active());
    ASSERT_TRUE(finger.TapObject(button));
    // Three seconds for the transformation to finish before the new body is examined.
    Frames(180, 1.0 / 60);
    body = PlayerController::active();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->shape(), s.shape);
    EXPECT_TRUE(s.isPad(Controls::active()));
    ExpectOnlyShown(Controls::active());
    Player::Associations* a = body->associations();
    ASSERT_NE(a, nullptr);
    // The body names its own pad and camera, so this ties the shown pad to this very body and not
    // just to its shape.
    EXPECT_EQ(a->ui.get(), Controls::active());
    ASSERT_NE(a->Cam.get(), nullptr);
    EXPECT_TRUE(a->Cam->activeSelf());
    EXPECT_EQ(HUD::Inst()->StaminaBar->gameObject()->activeSelf(), s.shape == ShapeID::Robot);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

TEST_F(GameplaySceneTest, HeldButtonsActWhileHeldAndLetGoWhenTheirPadCloses) {
  SceneManager::LoadScene("Gameplay");
  Frames(120, 1.0 / 60);
  ScriptedInput finger;
  // An id well away from the first tap id, so that a tap made while the thumb is down counts as a
  // second finger.
  constexpr int kThumb = ScriptedInput::kFirstTapId + 50;
  // Gives the middle of a button on screen. The button must be on the pad now shown, since Find
  // does not return hidden ones and the result is used unchecked.
  auto centre = [](const char* name) {
    const Rect r = GameObject::Find(name)->GetComponent<RectTransform>()->screenRect();
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };

  ASSERT_TRUE(finger.TapObject(GameObject::Find("btn_Car")));
  Frames(180, 1.0 / 60);
  auto* car = dynamic_cast<PlayerCar*>(PlayerController::active());
  ASSERT_NE(car, nullptr);
  // Read before nitro is pressed, because nitro doubles it; the same value must be back after
  // release.
  const float brake = car->car->brakeTorque;
  finger.Press(kThumb, centre("btn_Nitro"));
  Frames(5, 1.0 / 60);
  EXPECT_TRUE(NitroCustom::isNitro);
  EXPECT_FLOAT_EQ(car->car->brakeTorque, brake * 2);
  EXPECT_TRUE(Manager::Inst()->windFX->gameObject()->activeSelf());
  finger.Release(kThumb);
  Frames(1, 1.0 / 60);
  EXPECT_FALSE(NitroCustom::isNitro);
  EXPECT_FLOAT_EQ(car->car->brakeTorque, brake);

  ASSERT_TRUE(finger.TapObject(GameObject::Find("btn_Fly")));
  Frames(180, 1.0 / 60);
  auto* fly = dynamic_cast<PlayerFly*>(PlayerController::active());
  ASSERT_NE(fly, nullptr);
  // The starting height, taken before the climb. Holding the button for 90 frames, or 1.5 s, must
  // gain more than one unit.
  const float low = fly->transform()->position().y;
  finger.Press(kThumb, centre("btn_Climb"));
  Frames(90, 1.0 / 60);
  EXPECT_TRUE(fly->heli->Up);
  EXPECT_GT(fly->transform()->position().y, low + 1.f);
  // Still holding climb, another finger switches to the robot: the flyer stops climbing at
  // once, and lifting the thumb later changes nothing.
  ASSERT_TRUE(finger.TapObject(GameObject::Find("btn_Robot")));
  // Only two frames, far less than a transformation is given elsewhere, so the climb must end with
  // the switch itself and not when the change is complete.
  Frames(2, 1.0 / 60);
  EXPECT_FALSE(fly->heli->Up);
  finger.Release(kThumb);
  // Runs long enough for the robot to arrive, which also shows that the late release neither
  // restarts the climb nor disturbs the change.
  Frames(180, 1.0 / 60);
  EXPECT_FALSE(fly->heli->Up);
  ASSERT_NE(PlayerController::active(), nullptr);
  EXPECT_EQ(PlayerController::active()->shape(), ShapeID::Robot);
}

}  // namespace
}  // namespace sc
