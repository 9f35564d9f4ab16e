// End to end: the real game binary renders the gameplay scene under a virtual X server at the
// three screen shapes the game supports, and the pads' widgets are found drawn, in their own
// colours, where the layout puts them, all inside the picture. Skipped, with the reason, where
// no X server or no GL context can be had.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/ui/GameplayScreen.h"
#include "tests/app/XvfbServer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {
namespace {

namespace fs = std::filesystem;
namespace layout = content::pad_layout;

constexpr int kNoDisplayExit = 77;

struct Rgb {
  int r, g, b;
};

// The skin's palette, as the renderer writes it (opaque colours, 8 bits a channel).
constexpr Rgb kDanger{219, 61, 56};
constexpr Rgb kPrimary{255, 158, 26};
constexpr Rgb kSecondary{64, 128, 217};
constexpr Rgb kHealth{230, 64, 64};
constexpr Rgb kDiamond{102, 217, 255};
constexpr Rgb kGood{77, 199, 89};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  // The pixel at screen coordinates (origin bottom-left, as the UI lays out).
  Rgb At(float x, float y) const {
    const int px = static_cast<int>(std::floor(x));
    const int py = height - 1 - static_cast<int>(std::floor(y));
    const unsigned char* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Where a layout spot lands on a screen of the given size: the canvas scales canvas units by the
// geometric mean of the width and height ratios to the reference resolution.
struct Placed {
  float x, y, radius;
};

Placed Place(const layout::Spot& s, int width, int height) {
  const float scale =
      std::sqrt(width / layout::kReferenceWidth * height / layout::kReferenceHeight);
  return {s.cornerX * width + s.x * scale, s.cornerY * height + s.y * scale, s.size / 2 * scale};
}

class GameplayScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SC_TEST_OUTPUT_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is not installed (package xvfb); cannot start an X server";
    // The X screen is larger than every window asked for, so no part of a frame is clipped.
    xvfb_ = std::make_unique<test::XvfbServer>(
        std::vector<std::string>{"-screen", "0", "1920x1080x24"}, dir_ / "xvfb.log");
    if (!xvfb_->ok()) GTEST_SKIP() << "Xvfb could not start: " << xvfb_->error();
  }
  void TearDown() override { xvfb_.reset(); }

  // Renders the gameplay scene at width x height; false (with skipped_ set) when no display or
  // GL context could be had.
  bool Shoot(const std::string& name, int width, int height, const std::string& extra,
             Picture& picture) {
    const fs::path png = dir_ / (name + ".png");
    const fs::path log = dir_ / (name + ".log");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto [code, output] = xvfb_->RunProgram(
        SC_SHIFTCITY_PATH,
        "--scene Gameplay --screenshot '" + png.string() + "' --frames 150 --size " + size +
            " --random-state 7 --save '" + (dir_ / "save").string() + "' " + extra,
        log);
    if (code == kNoDisplayExit) {
      skipped_ = "no GL context under Xvfb: " + output;
      return false;
    }
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("log_errors: 0"), std::string::npos) << output;
    int channels = 0;
    unsigned char* data =
        stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3);
    EXPECT_NE(data, nullptr) << "no readable PNG at " << png << "\n" << output;
    if (!data) return false;
    picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    return picture.width == width && picture.height == height;
  }

  // The round button at `spot` is wholly inside the picture and shows `color` on its face,
  // between its icon and its rim.
  static void ExpectRoundButton(const Picture& p, const char* what, const layout::Spot& spot,
                                Rgb color) {
    SCOPED_TRACE(what);
    const Placed b = Place(spot, p.width, p.height);
    EXPECT_GE(b.x - b.radius, 0.f);
    EXPECT_LE(b.x + b.radius, static_cast<float>(p.width));
    EXPECT_GE(b.y - b.radius, 0.f);
    EXPECT_LE(b.y + b.radius, static_cast<float>(p.height));
    ExpectColor(p, b.x, b.y - 0.7f * b.radius, color);
  }

  static void ExpectColor(const Picture& p, float x, float y, Rgb want) {
    ASSERT_GE(x, 0.f);
    ASSERT_LT(x, static_cast<float>(p.width));
    ASSERT_GE(y, 0.f);
    ASSERT_LT(y, static_cast<float>(p.height));
    const Rgb got = p.At(x, y);
    EXPECT_NEAR(got.r, want.r, 24) << "red at " << x << ", " << y;
    EXPECT_NEAR(got.g, want.g, 24) << "green at " << x << ", " << y;
    EXPECT_NEAR(got.b, want.b, 24) << "blue at " << x << ", " << y;
  }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
  std::string skipped_;
};

TEST_F(GameplayScreenshotTest, TheRobotPadAndTheHudFitEveryScreenShape) {
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& s :
       {Shape{"16x9", 1280, 720}, Shape{"19.5x9", 1560, 720}, Shape{"4x3", 960, 720}}) {
    SCOPED_TRACE(s.name);
    Picture p;
    if (!Shoot(std::string("robot-") + s.name, s.width, s.height, "", p)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      return;
    }
    ExpectRoundButton(p, "guns", layout::kMainAction, kDanger);
    ExpectRoundButton(p, "laser", layout::kSecondAction, kPrimary);
    ExpectRoundButton(p, "sprint", layout::kThirdAction, kSecondary);
    ExpectRoundButton(p, "skate", layout::kFourthAction, kSecondary);
    ExpectRoundButton(p, "pause", layout::kPause, kSecondary);
    // The four transformation buttons of the robot pad, left to right along the top.
    for (int i = 0; i < 4; ++i) {
      layout::Spot spot = layout::kTransformRow;
      spot.x += (static_cast<float>(i) - 1.5f) * layout::kTransformSpacing;
      ExpectRoundButton(p, "transformation", spot, kSecondary);
    }

    // The stick's knob, light grey whatever lies behind it.
    const Placed knob = Place(layout::kJoystick, s.width, s.height);
    EXPECT_GE(knob.x - knob.radius, 0.f);
    EXPECT_GE(knob.y - knob.radius, 0.f);
    const Rgb k = p.At(knob.x, knob.y);
    EXPECT_GT(k.r, 180);
    EXPECT_NEAR(k.g, k.r, 30);
    EXPECT_NEAR(k.b, k.r, 30);

    // The health bar, full at the start of the level, ends inside the picture.
    const Placed bar = Place(layout::kHealthBar, s.width, s.height);
    const float half = layout::kBarWidth / 2 * (bar.radius * 2 / layout::kHealthBar.size);
    EXPECT_LE(bar.x + half, static_cast<float>(s.width));
    ExpectColor(p, bar.x + half * 0.5f, bar.y, kHealth);
  }
}

TEST_F(GameplayScreenshotTest, TheCarButtonBringsInTheCarPad) {
  Picture p;
  if (!Shoot("car-4x3", 960, 720, "--tap btn_Car@60", p)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    return;
  }
  ExpectRoundButton(p, "nitro", layout::kNitro, kDiamond);
  ExpectRoundButton(p, "guns", layout::kCarFire1, kDanger);
  ExpectRoundButton(p, "cannon", layout::kCarFire2, kPrimary);
  // The gas pedal, below its label.
  const Placed gas = Place(layout::kGas, 960, 720);
  const float scale = gas.radius * 2 / layout::kGas.size;
  EXPECT_LE(gas.x + gas.radius, 960.f);
  ExpectColor(p, gas.x, gas.y - layout::kGasHeight * 0.35f * scale, kGood);
}

}  // namespace
}  // namespace sc::app
