// What the pads' own buttons do to the body in use: nitro (the nitro button and the car pad's
// useNitro), the flyer's climb and descend, the robot's hover board, and the super-power
// buttons with their Career lock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/packages/vehicles/MobileButtons.h"
#include "engine/packages/vehicles/PedalButton.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/Button.h"
#include "game/shapes/CarControls.h"
#include "game/shapes/FlyControls.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/NitroCustom.h"
#include "game/shapes/PlayerSuperPower.h"
#include "tests/game/shapes/PlayerScene.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

template <Mode::ID kId>
class TestMode : public Mode {
  SC_OBJECT(TestMode, Mode)
  ID id() const override { return kId; }
};

class PadButtonsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }

  // The scene with its car's torques at known values, switched to `shape`.
  std::unique_ptr<test::PlayerScene> Scene(ShapeID shape) {
    auto scene = std::make_unique<test::PlayerScene>(true);
    scene->car->car->brakeTorque = 1000.f;
    scene->car->car->maxEngineTorque = 1500.f;
    heli = scene->fly->gameObject()->AddComponent<HelicopterController>();
    scene->controller->TransformTo(shape, Vector3::zero(), Vector3::zero());
    Frames(2);
    return scene;
  }

  static PedalButton* Pedal(const char* name) {
    return GameObject::Create(name)->AddComponent<PedalButton>();
  }

  HelicopterController* heli = nullptr;
};

TEST_F(PadButtonsTest, TheNitroButtonHoldsTheGasAndTellsTheBodyInUse) {
  struct Case {
    const char* name;
    ShapeID shape;
    float nitroBrakeTorque;  // the car's brake torque while the button is held
  };
  for (const Case& c : {Case{"car", ShapeID::Car, 2000.f}, Case{"robot", ShapeID::Robot, 1000.f}}) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    auto scene = Scene(c.shape);
    LogCapture log;
    PedalButton* gas = Pedal("Gas");
    auto* nitro = GameObject::Create("Nitro")->AddComponent<NitroCustom>();
    nitro->gas = gas->gameObject();
    EXPECT_FALSE(NitroCustom::isNitro);

    nitro->onButtonDown();
    EXPECT_TRUE(NitroCustom::isNitro);
    EXPECT_TRUE(gas->pressed());
    EXPECT_FLOAT_EQ(scene->car->car->brakeTorque, c.nitroBrakeTorque);

    nitro->onButtonUp();
    EXPECT_FALSE(NitroCustom::isNitro);
    EXPECT_FALSE(gas->pressed());
    EXPECT_FLOAT_EQ(scene->car->car->brakeTorque, 1000.f);
    // The robot has no nitro: the message simply finds no receiver.
    EXPECT_EQ(log.Count(LogLevel::Error), 0)
        << (log.lines().empty() ? "" : log.lines().front().text);
  }
}

TEST_F(PadButtonsTest, ShowingTheNitroButtonClearsAHeldNitro) {
  auto scene = Scene(ShapeID::Car);
  GameObject* go = GameObject::Create("Nitro");
  auto* nitro = go->AddComponent<NitroCustom>();
  nitro->onButtonDown();
  go->SetActive(false);
  EXPECT_TRUE(NitroCustom::isNitro);
  go->SetActive(true);
  EXPECT_FALSE(NitroCustom::isNitro);
}

TEST_F(PadButtonsTest, UseNitroPressesThePadsOwnGasPedalAndSwitchesTheCarsNitro) {
  auto scene = Scene(ShapeID::Car);
  // The pedal set is looked up on first use, so it may arrive after the pad.
  auto* pad = static_cast<CarControls*>(scene->carPad);
  auto* pedals = pad->gameObject()->AddComponent<MobileButtons>();
  pedals->gas = Pedal("Gas");
  pedals->brake = Pedal("Brake");

  pad->useNitro(true);
  EXPECT_TRUE(pedals->gas->pressed());
  EXPECT_FALSE(pedals->brake->pressed());
  EXPECT_FLOAT_EQ(scene->car->car->brakeTorque, 2000.f);
  EXPECT_FLOAT_EQ(scene->car->car->maxEngineTorque, 3000.f);
  pad->useNitro(false);
  EXPECT_FALSE(pedals->gas->pressed());
  EXPECT_FLOAT_EQ(scene->car->car->brakeTorque, 1000.f);
  EXPECT_FLOAT_EQ(scene->car->car->maxEngineTorque, 1500.f);
}

TEST_F(PadButtonsTest, ClimbAndDescendDriveOnlyTheFlyerAndStopWhenItsPadCloses) {
  auto scene = Scene(ShapeID::Robot);
  auto* pad = static_cast<FlyControls*>(scene->flyPad);
  pad->Up(true);  // the robot is in use: ignored
  EXPECT_FALSE(heli->Up);

  scene->controller->TransformTo(ShapeID::Fly, Vector3::zero(), Vector3::zero());
  Frames(2);
  ASSERT_EQ(Controls::active(), pad);
  pad->Up(true);
  pad->Down(true);
  EXPECT_TRUE(heli->Up);
  EXPECT_TRUE(heli->Down);
  pad->Down(false);
  EXPECT_TRUE(heli->Up);
  EXPECT_FALSE(heli->Down);

  // Both buttons still held when the pad closes for the switch back to the robot.
  pad->Down(true);
  scene->controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(2);
  EXPECT_FALSE(pad->gameObject()->activeSelf());
  EXPECT_FALSE(heli->Up);
  EXPECT_FALSE(heli->Down);
  // The finger lifts only now, over a pad that is gone, and presses again: nothing climbs.
  pad->Up(false);
  pad->Up(true);
  EXPECT_FALSE(heli->Up);
}

TEST_F(PadButtonsTest, TheSkateButtonPutsTheRobotOnItsBoardAndTakesThePadsButtonsAway) {
  auto scene = std::make_unique<test::PlayerScene>(false);
  scene->robot->HoverBoard = GameObject::Create("HoverBoard", scene->robot->transform());
  scene->robot->HoverBoard->SetActive(false);
  auto* pad = static_cast<RobotControls*>(scene->robotPad);
  pad->Powers = GameObject::Create("Powers", pad->transform());
  scene->controller->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  Frames(2);
  ASSERT_EQ(RobotControls::Inst(), pad);

  pad->Skate();
  EXPECT_TRUE(scene->robot->HoverBoard->activeSelf());
  EXPECT_FALSE(pad->Powers->activeSelf());
  EXPECT_FALSE(pad->transformations->activeSelf());
  pad->Skate();
  EXPECT_FALSE(scene->robot->HoverBoard->activeSelf());
  EXPECT_TRUE(pad->Powers->activeSelf());
  EXPECT_TRUE(pad->transformations->activeSelf());
}

TEST_F(PadButtonsTest, EarnablePowersAreOfferedInCareerOnlyOnceUnlocked) {
  struct Case {
    const char* name;
    Mode::ID mode;
    bool earnable;
    Power::Type power;
    std::optional<int> saved;  // "Power_Unlocked_" + the power's name
    bool offered;
  };
  const Case cases[] = {
      {"career, locked", Mode::ID::Career, true, Power::Type::Kick, std::nullopt, false},
      {"career, unlocked", Mode::ID::Career, true, Power::Type::Kick, 1, true},
      {"career, only 1 unlocks", Mode::ID::Career, true, Power::Type::Kick, 2, false},
      {"career, tornado by its name", Mode::ID::Career, true, Power::Type::Tornado, 1, true},
      {"career, not earnable", Mode::ID::Career, false, Power::Type::Throw, std::nullopt, true},
      {"freeplay, locked", Mode::ID::Freeplay, true, Power::Type::MultiTornado, std::nullopt, true},
      {"race, locked", Mode::ID::Race, true, Power::Type::Kick, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    if (c.saved)
      KeyValueStore::Current().SetInt(std::string("Power_Unlocked_") + Power::Name(c.power),
                                      *c.saved);
    // Another power unlocked does not unlock this one.
    KeyValueStore::Current().SetInt("Power_Unlocked_Bite", 1);
    GameObject* modeGo = GameObject::Create("Mode");
    switch (c.mode) {
      case Mode::ID::Career:
        modeGo->AddComponent<TestMode<Mode::ID::Career>>();
        break;
      case Mode::ID::Race:
        modeGo->AddComponent<TestMode<Mode::ID::Race>>();
        break;
      default:
        modeGo->AddComponent<TestMode<Mode::ID::Freeplay>>();
    }

    // Under a pad that is not shown yet, as in a scene.
    GameObject* padGo = GameObject::Create("Pad");
    padGo->SetActive(false);
    GameObject* go = GameObject::Create("btn_Power", padGo->transform());
    auto* button = go->AddComponent<Button>();
    auto* power = go->AddComponent<PlayerSuperPower>();
    power->btn = button;
    power->power = c.power;
    power->earnable = c.earnable;
    // Held from here: a removed button (and the power beside it) reads as null.
    const Ref<Button> offered(button);
    Frames(1);
    EXPECT_TRUE(offered) << "nothing happens before the pad is first shown";

    padGo->SetActive(true);
    Frames(2);
    EXPECT_EQ(static_cast<bool>(offered), c.offered);
  }
}

TEST_F(PadButtonsTest, ThePowerButtonAsksTheBodyInUseForItsPower) {
  auto scene = Scene(ShapeID::Car);
  GameObject* go = GameObject::Create("btn_Kick");
  go->SetActive(false);  // wired as a scene wires it, before the button wakes
  auto* button = go->AddComponent<Button>();
  auto* power = go->AddComponent<PlayerSuperPower>();
  power->btn = button;
  go->SetActive(true);
  Frames(1);
  EXPECT_FALSE(scene->hud->fadePanel->activeSelf());
  button->onClick.Invoke();
  EXPECT_TRUE(scene->hud->fadePanel->activeSelf());
}

}  // namespace
}  // namespace sc
