// Which launchers each player body fires for the pad's "Fire1" and "Fire2" axes, held the way a
// finger holds a touch button; and the "Shapes" scene played through its on-screen buttons.
#include <gtest/gtest.h>

#include <array>

#include "content/Content.h"
#include "content/templates/PlayerTemplates.h"
#include "content/demo/ShapesScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Counts shots per launcher for one chosen body, so a case can tell which of the three launchers
// fired and how often.
class PadFireTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    content::RegisterAll();
    content::RegisterShapesScene();
    // These two axes are registered by hand, since the robot reads them in each frame it is in
    // use.
    Input::RegisterAxis("n");  // the robot reads its pad's gun and laser axes
    Input::RegisterAxis("m");
  }

  // The template's controller in the player scene, three counted launchers on every body.
  PlayerController* Controller() {
    // The scene is built before the controller is instantiated into it.
    content::BuildPlayerScene();
    GameObject* root = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
    auto* controller = root->GetComponent<PlayerController>();
    for (const Ref<Transformer>& body : controller->Shapes) {
      auto* wc = body->GetComponent<WeaponController>();
      for (int i = 0; i < 3; ++i) {
        auto* launcher =
            GameObject::Create("Launcher", wc->transform())->AddComponent<WeaponLauncher>();
        // With a fire rate of 0 a launcher shoots on every frame its axis is held, which makes the
        // shot count equal the frame count.
        launcher->fireRate = 0.f;
        // The shape and index are captured by value, as both belong to the loop. Shots from a body
        // other than the one under test are left out of the count.
        launcher->onShoot.AddListener([this, shape = body->shape(), i] {
          if (shape == shape_) ++shots_[i];
        });
        wc->launchers.emplace_back(launcher);
      }
    }
    return controller;
  }

  // The body whose shots count; None until a case picks one.
  ShapeID shape_ = ShapeID::None;
  std::array<int, 3> shots_{};
};

// One row: the axes held and, by launcher index, which of the three must fire.
struct FireCase {
  const char* name;
  ShapeID shape;
  bool fire1, fire2;
  std::array<bool, 3> fired;
};

TEST_F(PadFireTest, EachBodyFiresItsLaunchersForTheHeldAxes) {
  // Car and truck fire launchers 1 and 2 for Fire1 and launcher 0 for Fire2, and Fire2 wins when
  // both are held. The dino has the two groups swapped and Fire1 wins. The flyer has no priority:
  // 0 and 1 answer to Fire1, 2 to Fire2, and both axes together fire all three. The robot ignores
  // both axes.
  const FireCase cases[] = {
      {"car Fire1", ShapeID::Car, true, false, {false, true, true}},
      {"car Fire2", ShapeID::Car, false, true, {true, false, false}},
      {"car both: Fire2 wins", ShapeID::Car, true, true, {true, false, false}},
      {"truck Fire1", ShapeID::Truck, true, false, {false, true, true}},
      {"truck Fire2", ShapeID::Truck, false, true, {true, false, false}},
      {"truck both: Fire2 wins", ShapeID::Truck, true, true, {true, false, false}},
      {"dino Fire1", ShapeID::Dino, true, false, {true, false, false}},
      {"dino Fire2", ShapeID::Dino, false, true, {false, true, true}},
      {"dino both: Fire1 wins", ShapeID::Dino, true, true, {true, false, false}},
      {"flyer Fire1", ShapeID::Fly, true, false, {true, true, false}},
      {"flyer Fire2", ShapeID::Fly, false, true, {false, false, true}},
      {"flyer both: all three", ShapeID::Fly, true, true, {true, true, true}},
      {"robot ignores Fire1", ShapeID::Robot, true, false, {false, false, false}},
      {"robot ignores both", ShapeID::Robot, true, true, {false, false, false}},
      {"nothing held", ShapeID::Car, false, false, {false, false, false}},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    PlayerController* controller = Controller();
    controller->TransformTo(c.shape, Vector3(0, 0.1f, 0), Vector3::zero());
    Frames(150);  // the transformation sequence ends and the body takes over
    ASSERT_NE(PlayerController::active(), nullptr);
    ASSERT_EQ(PlayerController::active()->shape(), c.shape);
    // The counters are cleared only after the switch is done, so a shot during the transformation
    // cannot spoil the count.
    shape_ = c.shape;
    shots_ = {};
    {
      // The finger lives only in this block; its end lets go of the axes, and the check after the
      // loop relies on that.
      ScriptedInput finger;
      if (c.fire1) finger.HoldAxis("Fire1", 1.f);
      if (c.fire2) finger.HoldAxis("Fire2", 1.f);
      Frames(10);
    }
    for (int i = 0; i < 3; ++i) {
      // Ten held frames with one shot each give exactly 10, so a launcher that skips a frame or
      // fires twice fails as well.
      if (c.fired[i])
        EXPECT_EQ(shots_[i], 10) << "launcher " << i;
      else
        EXPECT_EQ(shots_[i], 0) << "launcher " << i;
    }
    // Released with the finger: nothing more leaves.
    const auto before = shots_;
    Frames(5);
    EXPECT_EQ(shots_, before);
  }
}

// The scene's buttons switch through every shape and each shape's fire buttons shoot.
class ShapesSceneTest : public test::EngineFixture {};

// Plays the scene from the robot through the other four shapes and back, so each tap asks for a
// shape that is not in use yet.
TEST_F(ShapesSceneTest, ButtonsSwitchEveryShapeAndEachOneFires) {
  content::RegisterAll();
  content::RegisterShapesScene();
  // Capturing starts before the scene loads, so errors logged while loading count in the final
  // check too.
  LogCapture log;
  SceneManager::LoadScene(content::kShapesSceneName);
  Frames(60, 1.0 / 60);
  ASSERT_NE(PlayerController::active(), nullptr);
  EXPECT_EQ(PlayerController::active()->shape(), ShapeID::Robot);

  struct Step {
    const char* button;
    ShapeID shape;
    const char* fireButton;
  } steps[] = {{"btn_Car", ShapeID::Car, "btn_Fire1"},
               {"btn_Truck", ShapeID::Truck, "btn_Fire2"},
               {"btn_Dino", ShapeID::Dino, "btn_Fire1"},
               {"btn_Fly", ShapeID::Fly, "btn_Fire2"},
               {"btn_Robot", ShapeID::Robot, "btn_Guns"}};
  ScriptedInput finger;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    ASSERT_TRUE(finger.TapObject(GameObject::Find(s.button)));
    // 180 frames of 1/60 s give the switch 3 s to finish; the active body is then fetched again,
    // since it is a different one after each switch.
    Frames(180, 1.0 / 60);
    Player* body = PlayerController::active();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->shape(), s.shape);
    auto* wc = body->GetComponent<WeaponController>();
    // Shots are compared before and after the press, because a launcher's count runs on from
    // earlier firing.
    int before = 0;
    for (const Ref<WeaponLauncher>& l : wc->launchers) before += l->shotCount();
    GameObject* fire = GameObject::Find(s.fireButton);
    ASSERT_NE(fire, nullptr);
    // The fire button must be visible, which shows that the new shape's pad is open before the
    // press.
    ASSERT_TRUE(fire->activeInHierarchy());
    const Rect r = fire->GetComponent<RectTransform>()->screenRect();
    // The press lands on the centre of the button's screen rectangle and is held for 60 frames, or
    // 1 s. Its own pointer id lets Release end just this finger.
    finger.Press(ScriptedInput::kFirstTapId + 50, Vector2{r.x + r.width / 2, r.y + r.height / 2});
    Frames(60, 1.0 / 60);
    finger.Release(ScriptedInput::kFirstTapId + 50);
    int after = 0;
    for (const Ref<WeaponLauncher>& l : wc->launchers) after += l->shotCount();
    EXPECT_GT(after, before);
    if (s.shape == ShapeID::Fly) {
      // The climb button lifts the flyer.
      const float low = body->transform()->position().y;
      // The climb button is looked up only now, with the flyer in use. Holding it for 90 frames,
      // or 1.5 s, must lift the body by more than 1 unit.
      const Rect c = GameObject::Find("btn_Climb")->GetComponent<RectTransform>()->screenRect();
      finger.Press(ScriptedInput::kFirstTapId + 51, Vector2{c.x + c.width / 2, c.y + c.height / 2});
      Frames(90, 1.0 / 60);
      finger.Release(ScriptedInput::kFirstTapId + 51);
      EXPECT_GT(body->transform()->position().y, low + 1.f);
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
}

}  // namespace
}  // namespace sc
