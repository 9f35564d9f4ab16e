/*
 * Runs Autoplay against a real engine scene holding a single button and checks what reaches the
 * button and the input axes. The fixture builds the canvas and counts clicks; Run then steps the
 * driver and the engine together, one frame at a time. The frame number carries over between calls
 * to Run, so a test can stop just before a scheduled tap, check, and go on.
 */
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

class AutoplayTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Canvas::screenSize(Vector2{1280, 720});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("btn_Go", canvas->transform());
    b->AddComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, 0},
                                                  Vector2{200, 80});
    b->AddComponent<Image>();
    button_ = b->AddComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
  }
  void Run(Autoplay& driver, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The driver goes first so that the input it sets is there for the tick of the same frame.
      driver.BeforeFrame(frame_++);
      Engine::Tick(1.0 / 60);
    }
  }
  Button* button_ = nullptr;
  int clicks_ = 0;
  int frame_ = 0;
  std::string error_;
};

TEST_F(AutoplayTest, TapClicksTheNamedObjectOnceAtItsFrame) {
  RunnerOptions options;
  options.tapObject = "btn_Go";
  options.tapFrame = 3;
  Autoplay driver(options);
  // Feeds frames 0, 1 and 2, so the tap due at frame 3 falls in the next Run.
  Run(driver, 3);
  EXPECT_EQ(clicks_, 0);
  Run(driver, 10);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(driver.taps(), 1);
  EXPECT_FALSE(Input::IsPointerDown(90)) << "the finger went up again";
}

TEST_F(AutoplayTest, RepeatedTapsEachClickAtTheirOwnFrame) {
  auto options = ParseRunnerOptions({"--tap", "btn_Go@2", "--tap", "btn_Go@6"}, error_);
  ASSERT_TRUE(options) << error_;
  Autoplay driver(*options);
  // Frames 0 to 4 contain only the tap at 2; the next Run covers 5 to 14 and with it the tap at 6.
  Run(driver, 5);
  EXPECT_EQ(clicks_, 1);
  Run(driver, 10);
  EXPECT_EQ(clicks_, 2) << "the second tap is not lost to the first";
}

TEST_F(AutoplayTest, TapOnAMissingObjectWarnsAndGoesOn) {
  RunnerOptions options;
  options.tapObject = "btn_Nowhere";
  options.tapFrame = 1;
  Autoplay driver(options);
  LogCapture log;
  Run(driver, 5);
  EXPECT_TRUE(log.Contains("btn_Nowhere"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(driver.taps(), 0);
}

TEST_F(AutoplayTest, AutoplayDrivesTheAxesAndPressesButtonsUntilFinished) {
  RunnerOptions options;
  options.autoplay = true;
  options.scene = "Demo";  // the demo's round (the menus have their own script)
  Autoplay driver(options);
  Run(driver, 2);
  EXPECT_GT(Input::GetAxis("Vertical"), 0.4f);
  Run(driver, 400);  // past the first scheduled UI press (frame 150)
  EXPECT_GE(clicks_, 1) << "the only button of the scene was pressed";
  driver.Finish();
  // One more tick lets the released axis show in Input before it is read.
  Engine::Tick(1.0 / 60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace sc::app
