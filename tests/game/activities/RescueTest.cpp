// The rescue mission's routine in a small scene: the player's controller with its robot, an
// ambulance on a short route whose arrival the test decides, the three scenes and a timer label.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/ui/Text.h"
#include "game/activities/Rescue.h"
#include "game/population/AIController.h"
#include "tests/game/shapes/PlayerScene.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class RescueTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = std::make_unique<test::PlayerScene>(false);
    scene->controller->TransformTo(ShapeID::Robot, Vector3(5, 0, 5), Vector3::zero());
    Frames(60);
    ai = GameObject::Create("AI")->AddComponent<AIController>();
    scene->manager->Interactables = GameObject::Create("Interactables");
    // Starts switched off so that finding it active at the end proves the mission turned it on.
    scene->manager->Interactables->SetActive(false);

    GameObject* root = GameObject::Create("Rescue");
    // The mission must not begin while its fields are still being filled, so the root stays
    // inactive here and each test starts the routine with rootRef->SetActive(true).
    root->SetActive(false);
    GameObject* vehicles = GameObject::Create("Vehicles", root->transform());
    VehicleController* car = PackagePrefabs::CreateCar(
        "Ambulance", Vector3(0, 0.5f, 0), Quaternion::identity(), vehicles->transform());
    // Off at the start, so the opening test can see the mission hand over control.
    car->canControl = false;
    driver = car->gameObject()->AddComponent<AIDriver>();
    auto scenePart = [&](const char* name) {
      GameObject* go = GameObject::Create(name, root->transform());
      go->SetActive(false);
      return go;
    };
    rescue = root->AddComponent<Rescue>();
    rescue->ambulance = driver;
    rescue->InitScene = scenePart("InitScene");
    rescue->WinScene = scenePart("WinScene");
    rescue->FailScene = scenePart("FailScene");
    rescue->InitSceneDuration = 2.f;
    rescue->WinSceneDuration = 3.f;
    rescue->FailSceneDuration = 3.f;
    GameObject* robo = GameObject::Create("dummyRobo", root->transform());
    robo->transform()->position({20.f, 0.f, 30.f});
    rescue->dummyRobo = robo->transform();
    // A whole number of seconds gives whole labels, from "10" down to "0"; a short countdown also
    // keeps the tests well inside the frame limit of RunCountdown.
    rescue->_time = 10.f;
    rescue->txt_timer = GameObject::Create("Timer", root->transform())->AddComponent<Text>();
    rootRef = root;
  }
  void TearDown() override {
    scene.reset();
    EngineFixture::TearDown();
  }

  // Runs the mission frame by frame, recording each new timer text, until the outcome is
  // decided; `onText` may act when a text appears.
  std::vector<std::string> RunCountdown(const std::function<void(const std::string&)>& onText) {
    // Each text is stored once, when it differs from the last one, and an empty label is skipped.
    // The 2000 frames, 40 s at 0.02 s each, stop a mission that never decides. onText may run
    // frames itself, so the result can already be set when it returns.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 2000 && rescue->result == 0; ++frame) {
      Frames(1);
      const std::string& text = rescue->txt_timer->text();
      if (!text.empty() && (shown.empty() || shown.back() != text)) {
        shown.push_back(text);
        if (onText) onText(text);
      }
    }
    return shown;
  }

  VehicleController* car() const { return driver->car(); }

  std::unique_ptr<test::PlayerScene> scene;
  AIController* ai = nullptr;
  AIDriver* driver = nullptr;
  Rescue* rescue = nullptr;
  // The mission destroys its own root when it is over; this Ref then reads as false, which is how
  // the tests see the clean-up.
  Ref<GameObject> rootRef;
};

TEST_F(RescueTest, TheOpeningHidesThePlayerThenPutsTheRobotAtItsMark) {
  rootRef->SetActive(true);
  Frames(2);
  EXPECT_FALSE(ai->active);
  EXPECT_TRUE(rescue->InitScene->activeSelf());
  EXPECT_FALSE(driver->transform()->parent()->gameObject()->activeSelf());
  Frames(50);  // 1 s in: the robot has left
  EXPECT_FALSE(scene->robot->gameObject()->activeSelf());
  // With the 52 frames before it this comes to about 2.54 s, past the 2 s of InitSceneDuration, so
  // the opening has ended.
  Seconds(1.5);
  EXPECT_FALSE(rescue->InitScene->activeSelf());
  EXPECT_TRUE(driver->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(car()->canControl);
  Frames(60);
  ASSERT_EQ(PlayerController::active(), scene->robot);
  // The mark is dummyRobo at (20, 0, 30), far from the (5, 0, 5) where SetUp placed the robot, so
  // a robot that was merely shown again would fail.
  EXPECT_NEAR(scene->robot->transform()->position().x, 20.f, 0.01f);
  EXPECT_NEAR(scene->robot->transform()->position().z, 30.f, 0.01f);
}

TEST_F(RescueTest, TimeRunningOutLosesOneSecondAfterTheLabelShowsZero) {
  rootRef->SetActive(true);
  double zeroShownAt = -1;
  const std::vector<std::string> shown = RunCountdown([&](const std::string& text) {
    if (text == "0") zeroShownAt = Time::time();
  });
  EXPECT_EQ(shown,
            (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(rescue->result, -1);
  // Zero stays on the label for a full tick before the loss, so ten seconds take eleven labels.
  // The 0.03 s tolerance leaves room for one 0.02 s frame.
  EXPECT_NEAR(Time::time() - zeroShownAt, 1.0, 0.03);
  EXPECT_FALSE(car()->canControl);
  Frames(2);
  EXPECT_TRUE(rescue->FailScene->activeSelf());
  EXPECT_FALSE(rescue->WinScene->activeSelf());

  // Arriving now changes nothing.
  driver->onComplete.Invoke();
  EXPECT_EQ(rescue->result, -1);
  // Read after the loss, so the comparison at the end shows that neither the late arrival nor the
  // clean-up adds to the counter.
  const int finished = Rescue::finished();
  Seconds(3.2);
  EXPECT_EQ(PlayerController::active(), scene->robot);
  // Together with the wait above this is 4.4 s after the loss: the 3 s fail scene, the robot's
  // return and then the removal of the root.
  Seconds(1.2);
  EXPECT_TRUE(ai->active);
  EXPECT_TRUE(scene->manager->Interactables->activeSelf());
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(Rescue::finished(), finished);
}

TEST_F(RescueTest, ArrivingWhileTheLabelShowsThreeWinsAtTheNextTick) {
  rootRef->SetActive(true);
  // The counter is static and may already hold wins from other tests, so only its increase is
  // compared.
  const int won = Rescue::won();
  double arrivedAt = -1;
  std::vector<std::string> shown = RunCountdown([&](const std::string& text) {
    if (text != "3") return;
    // Arriving 0.3 s into the second that shows "3" leaves 0.7 s to the next tick. The result
    // becomes 1 at once, which ends RunCountdown, but the win scene waits for that tick.
    Seconds(0.3);
    driver->onComplete.Invoke();
    arrivedAt = Time::time();
  });
  EXPECT_EQ(rescue->result, 1);
  // The countdown itself ends at its next one-second tick: the label never gets to 2.
  while (!rescue->WinScene->activeSelf() && Time::time() - arrivedAt < 3.0) {
    Frames(1);
    // Any further label would be appended here, so "3" still being last proves that "2" never
    // appeared. The 3 s limit above ends the loop if the win scene does not come.
    if (rescue->txt_timer->text() != shown.back()) shown.push_back(rescue->txt_timer->text());
  }
  EXPECT_EQ(shown.back(), "3");
  EXPECT_NEAR(Time::time() - arrivedAt, 0.7, 0.03);
  EXPECT_EQ(Rescue::won(), won + 1);
  EXPECT_TRUE(rescue->WinScene->activeSelf());
  EXPECT_FALSE(rescue->FailScene->activeSelf());
  EXPECT_FALSE(car()->canControl);
  Seconds(4.5);
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(PlayerController::active(), scene->robot);
}

// TimerText is static and needs no scene, hence the plain TEST. Whole seconds lose their decimals,
// 9.5 keeps its fraction, and a negative value is printed as it is, not clamped to zero.
TEST(RescueTimerText, ShowsTheNumbersPlainForm) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{45.f, "45"}, {10.f, "10"}, {0.f, "0"}, {9.5f, "9.5"}, {-1.f, "-1"}};
  for (const Case& c : cases) EXPECT_EQ(Rescue::TimerText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace sc
