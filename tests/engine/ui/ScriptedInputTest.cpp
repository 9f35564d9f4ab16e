/*
 * Drives the UI through the scripted input source and through InputScript, which queues actions
 * for that source at set times. Taps reach their target at once, while axis and button state is
 * read through Input after a frame has run. That is why Frames or Seconds stands between an action
 * and a check on Input.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/TouchButton.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class ScriptedInputTest : public test::UiFixture {};

TEST_F(ScriptedInputTest, TapObjectClicksTheCentreOfItsScreenRect) {
  // At scale 2 the button's centre is at pixel (2000, 1200). Tapping its canvas position (1000,
  // 600) unconverted would miss the 40-unit box.
  Canvas::screenSize({2560, 1440});
  int clicks = 0;
  Button* b = BoxWith<Button>("b", canvasObject, {1000, 600}, {40, 40});
  b->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(input->TapObject(b->gameObject()));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptedInputTest, TapObjectRefusesObjectsItCannotTap) {
  LogCapture log;
  GameObject* plain = GameObject::Create("plain");
  GameObject* hidden = Box("hidden", canvasObject, {100, 100}, {10, 10});
  hidden->SetActive(false);
  // No RectTransform, inactive and null each return false and log one error, giving the count of
  // 3.
  EXPECT_FALSE(input->TapObject(plain));
  EXPECT_FALSE(input->TapObject(hidden));
  EXPECT_FALSE(input->TapObject(nullptr));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("'plain' has no RectTransform"));
}

TEST_F(ScriptedInputTest, DestroyingTheSourceReleasesWhatItHolds) {
  BoxWith<TouchButton>("fire", canvasObject, {100, 100}, {50, 50});
  input->HoldAxis("Horizontal", -1.f);
  // Pointer 5 lands on the touch button, which has no axis name set here and drives "Fire1".
  input->Press(5, {100, 100});
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  // Destroys the source with the axis and the pointer still held. The following frame is needed
  // before Input shows them released.
  input.reset();
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::IsPointerDown(5));
}

TEST_F(ScriptedInputTest, PressButtonIsDownForOneFrame) {
  input->PressButton("Jump");
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

class InputScriptTest : public test::UiFixture {};

TEST_F(InputScriptTest, StepsRunAtTheirTimesInOrder) {
  int clicks = 0;
  Button* b = BoxWith<Button>("b", canvasObject, {100, 100}, {50, 50});
  b->onClick.AddListener([&] { ++clicks; });
  auto* script = GameObject::Create("autoplay")->AddComponent<InputScript>();
  std::vector<std::string> order;
  // Steps are added out of time order on purpose. They run sorted by time, and the two at 0.5 keep
  // the order they were added in, so "b" comes before "c".
  script->At(0.5f, [&](ScriptedInput&) { order.push_back("b"); })
      .At(0.1f, [&](ScriptedInput&) { order.push_back("a"); })
      .At(0.5f, [&](ScriptedInput&) { order.push_back("c"); })
      .TapObjectAt(0.3f, b->gameObject())
      .HoldButtonAt(0.2f, "Fire1", 0.2f);
  Time::timeScale(0.f);  // real time: runs while the game is paused
  Seconds(0.25);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_EQ(clicks, 0);
  // Now at 0.45 s: the tap at 0.3 has happened, and the hold begun at 0.2 ended at 0.4.
  Seconds(0.2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  Seconds(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(script->finished());
}

TEST_F(InputScriptTest, TappingAGoneObjectIsLoggedAndSkipped) {
  GameObject* target = Box("target", canvasObject, {100, 100}, {50, 50});
  auto* script = GameObject::Create("autoplay")->AddComponent<InputScript>();
  script->TapObjectAt(0.1f, target);
  // The object goes away after the step is queued but before it is due, so the script has to
  // notice this when the step runs and still reach its end.
  DestroyImmediate(target);
  LogCapture log;
  Seconds(0.2);
  EXPECT_TRUE(script->finished());
  EXPECT_TRUE(log.Contains("gone"));
}

}  // namespace
}  // namespace sc
