// The pads' registry under the gameplay screen and the rules of Controls::Open.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/core/Menu.h"
#include "game/shapes/BikeControls.h"
#include "game/shapes/CarControls.h"
#include "game/shapes/DinoControls.h"
#include "game/shapes/FlyControls.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/HumanControls.h"
#include "game/shapes/RobotControls.h"
#include "game/ui/HUD.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// A menu with the gameplay screen (hidden, as scenes hold it) and the pads under it, hidden.
struct Screen {
  // Both point to objects that the engine's scene owns. A Screen can therefore go out of scope, as
  // it does in the scene builders below, and leave its objects alive.
  Gameplay* screen = nullptr;
  Menu* menu = nullptr;

  Screen() {
    GameObject* menuGo = GameObject::Create("Menu");
    menu = menuGo->AddComponent<Menu>();
    GameObject* go = GameObject::Create("Gameplay");
    // Hidden before the component is added, so Gameplay is attached to an inactive object, just as
    // it would be in a scene that stores the screen hidden.
    go->SetActive(false);
    screen = go->AddComponent<Gameplay>();
    menu->panels.emplace_back(screen);
  }

  // Puts a pad directly under the screen, hidden before its component is added. Nothing is entered
  // in the screen's controls list here; that is left to the first lookup.
  template <class Pad>
  Pad* Add(const char* name) {
    GameObject* go = GameObject::Create(name, screen->transform());
    go->SetActive(false);
    return go->AddComponent<Pad>();
  }

  // The pad object of that name under the screen, or null.
  GameObject* Pad(const char* name) const {
    // The case table uses a null name for "no pad", so null must come back as no object rather
    // than reach Find.
    if (!name) return nullptr;
    Transform* t = screen->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
};

class ControlsTest : public test::EngineFixture {};

TEST_F(ControlsTest, OpenShowsOnePadAtATime) {
  struct Case {
    const char* name;
    bool withFlyer;
    bool withBike;   // a None-typed pad under the screen
    ShapeID before;  // opened first (None: nothing shown, unless there is a bike pad)
    ShapeID open;
    const char* returned;  // the pad Open returns; null for none
    const char* shown;     // the pad shown afterwards; null for none
  };
  // A null result does not tell what is on screen, hence the two separate columns. With Car shown,
  // asking for Car again or for a missing Fly returns null and keeps Car, while None returns null
  // and hides it. Once a None-typed pad exists, None is an ordinary match and opens that pad.
  const Case cases[] = {
      {"first pad", true, false, ShapeID::None, ShapeID::Car, "Car", "Car"},
      {"another pad", true, false, ShapeID::Car, ShapeID::Dino, "Dino", "Dino"},
      {"truck is not the car", true, false, ShapeID::Car, ShapeID::Truck, "Truck", "Truck"},
      {"the pad already shown", true, false, ShapeID::Car, ShapeID::Car, nullptr, "Car"},
      {"None hides the shown pad", true, false, ShapeID::Car, ShapeID::None, nullptr, nullptr},
      {"None with nothing shown", true, false, ShapeID::None, ShapeID::None, nullptr, nullptr},
      {"no pad for the shape", false, false, ShapeID::Car, ShapeID::Fly, nullptr, "Car"},
      {"a set of shapes is no shape", true, false, ShapeID::Robot, ShapeID::Car | ShapeID::Fly,
       nullptr, "Robot"},
      {"None finds a None pad", true, true, ShapeID::Car, ShapeID::None, "Bike", "Bike"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the objects and the shown pad of the previous case, which would otherwise decide what
    // Open does in this one.
    Engine::Reset();
    Screen s;
    s.Add<RobotControls>("Robot");
    s.Add<CarControls>("Car");
    s.Add<TruckControls>("Truck");
    s.Add<DinoControls>("Dino");
    if (c.withFlyer) s.Add<FlyControls>("Fly");
    if (c.withBike) s.Add<BikeControls>("Bike");
    // Without this guard a None case would call Open one extra time and expect a pad where there
    // may be none.
    if (c.before != ShapeID::None) {
      ASSERT_NE(Controls::Open(c.before), nullptr);
    }

    Controls* returned = Controls::Open(c.open);

    // Comparing objects instead of pad types lets one check cover both the named pads and the null
    // cases.
    GameObject* expected = s.Pad(c.returned);
    EXPECT_EQ(returned ? returned->gameObject() : nullptr, expected);
    GameObject* shown = s.Pad(c.shown);
    EXPECT_EQ(Controls::active() ? Controls::active()->gameObject() : nullptr, shown);
    // Walks all the pads, so one left visible beside the right one is caught too.
    for (Transform* child : s.screen->transform()->children()) {
      EXPECT_EQ(child->gameObject()->activeSelf(), child->gameObject() == shown)
          << child->gameObject()->name();
    }
  }
}

TEST_F(ControlsTest, OpeningShowsTheScreenAndThePadsButtonsAgain) {
  Screen s;
  auto* car = s.Add<CarControls>("Car");
  GameObject* transformations = GameObject::Create("Transformations", car->transform());
  // Only this child is listed in Buttons. Both children start hidden, so the unlisted one shows
  // that opening a pad reactivates its listed buttons and not everything beneath it.
  car->Buttons.emplace_back(transformations->transform());
  transformations->SetActive(false);
  GameObject* other = GameObject::Create("NotListed", car->transform());
  other->SetActive(false);

  ASSERT_EQ(Controls::Open(ShapeID::Car), car);
  EXPECT_TRUE(transformations->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_EQ(Panel::active(), s.screen);
  EXPECT_TRUE(s.screen->gameObject()->activeSelf());

  // Another screen took over (the pause screen, say): opening a pad brings the gameplay screen
  // back even though the pad itself is still the one shown.
  Panel::Open(Panel::ID::None);
  EXPECT_FALSE(s.screen->gameObject()->activeSelf());
  // Car still counts as the shown pad, and opening the shown pad returns null. Closing it first
  // lets the next call return the pad again.
  Controls::Open(ShapeID::None);
  ASSERT_EQ(Controls::Open(ShapeID::Car), car);
  EXPECT_EQ(Panel::active(), s.screen);
}

TEST_F(ControlsTest, PadsAreRegisteredTheFirstTimeTheyAreAskedFor) {
  Screen s;
  s.Add<RobotControls>("Robot");
  auto* dino = s.Add<DinoControls>("Dino");
  auto* human = s.Add<HumanControls>("Human");
  // Creating pads does not register them; the list fills one pad at a time as Get finds them.
  EXPECT_TRUE(s.screen->controls.empty());

  EXPECT_EQ(Controls::Get(ShapeID::Dino), dino);
  ASSERT_EQ(s.screen->controls.size(), 1u);
  EXPECT_EQ(s.screen->controls[0].get(), dino);
  EXPECT_EQ(Controls::Get(ShapeID::Dino), dino);
  EXPECT_EQ(s.screen->controls.size(), 1u) << "asked again: found in the registry";

  EXPECT_EQ(Controls::Get(ShapeID::Fly), nullptr);
  // HumanControls answers to None, so None is a real lookup here. The list then holds Dino and
  // Human: the failed search for Fly added nothing, and Robot was never asked for.
  EXPECT_EQ(Controls::Get(ShapeID::None), human);
  EXPECT_EQ(s.screen->controls.size(), 2u);
  EXPECT_FALSE(dino->gameObject()->activeSelf()) << "Get only looks";

  // A pad deeper down is not one of the screen's pads.
  GameObject* nested = GameObject::Create("Nested", dino->transform());
  nested->AddComponent<FlyControls>();
  // The flyer sits under the Dino pad, two levels below the screen, and the search looks only at
  // the screen's direct children.
  EXPECT_EQ(Controls::Get(ShapeID::Fly), nullptr);
}

TEST_F(ControlsTest, TheScreenOfANewSceneReplacesTheOneOfTheSceneLeft) {
  SceneManager::AddToBuild("PadsA", [](Scene&) {
    Screen s;
    s.Add<CarControls>("Car");
  });
  SceneManager::AddToBuild("PadsB", [](Scene&) {
    Screen s;
    s.Add<DinoControls>("Dino");
  });
  SceneManager::LoadScene("PadsA");
  // Lets the requested scene load finish before anything in the new scene is looked up.
  Frames(2);
  // The instance is available although the screen is still hidden and no pad has been opened yet.
  Gameplay* first = Gameplay::Inst();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Controls::Open(ShapeID::Car), nullptr);

  SceneManager::LoadScene("PadsB");
  Frames(2);
  EXPECT_EQ(Controls::active(), nullptr) << "the shown pad went with its scene";
  Gameplay* second = Gameplay::Inst();
  ASSERT_NE(second, nullptr);
  // A registry carried over from the first scene would still find Car here. The failed lookup also
  // adds no entry, which leaves Dino alone in the list below.
  EXPECT_EQ(Controls::Get(ShapeID::Car), nullptr);
  EXPECT_NE(Controls::Get(ShapeID::Dino), nullptr);
  EXPECT_EQ(second->controls.size(), 1u);
}

TEST_F(ControlsTest, TheRobotPadShowsTheStaminaBarWhileItIsShown) {
  GameObject* hudGo = GameObject::Create("HUD");
  auto* hud = hudGo->AddComponent<HUD>();
  hud->StaminaBar = GameObject::Create("StaminaBar", hudGo->transform())->AddComponent<Slider>();
  // Switched off first, so that the bar being active later can only come from the robot pad being
  // shown.
  hud->StaminaBar->gameObject()->SetActive(false);
  Screen s;
  auto* robot = s.Add<RobotControls>("Robot");
  s.Add<CarControls>("Car");
  EXPECT_EQ(RobotControls::Inst(), nullptr) << "not created until first shown";

  Controls::Open(ShapeID::Robot);
  EXPECT_EQ(RobotControls::Inst(), robot);
  EXPECT_TRUE(hud->StaminaBar->gameObject()->activeSelf());
  // The bar has to go both when another pad takes over and when None closes the robot pad, so each
  // way out is tried.
  Controls::Open(ShapeID::Car);
  EXPECT_FALSE(hud->StaminaBar->gameObject()->activeSelf());
  Controls::Open(ShapeID::Robot);
  EXPECT_TRUE(hud->StaminaBar->gameObject()->activeSelf());
  Controls::Open(ShapeID::None);
  EXPECT_FALSE(hud->StaminaBar->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sc
