// End to end: the real game binary plays the Desert scene's opening under a virtual X server
// and the frame of the robot waking by the wreck is checked: letterbox bars, a warm sky, and a
// shot that shows a scene rather than the inside of a prop (a camera placed in a crate
// fills the picture with one flat colour). Skipped, with the reason, where no X server or no
// GL context can be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/app/XvfbServer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {
namespace {

namespace fs = std::filesystem;

constexpr int kNoDisplayExit = 77;
constexpr int kWidth = 1280, kHeight = 720;
// 5.3 s into the opening at 60 frames a second: the second shot of the first cutscene.
constexpr int kWakeFrame = 320;

class DesertScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SC_TEST_OUTPUT_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is not installed (package xvfb); cannot start an X server";
    xvfb_ = std::make_unique<test::XvfbServer>(
        std::vector<std::string>{"-screen", "0", "1280x720x24"}, dir_ / "xvfb.log");
    if (!xvfb_->ok()) GTEST_SKIP() << "Xvfb could not start: " << xvfb_->error();
  }
  void TearDown() override { xvfb_.reset(); }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
};

TEST_F(DesertScreenshotTest, TheWakingShotShowsTheSceneBetweenTheLetterboxBars) {
  const fs::path png = dir_ / "wake.png";
  const test::XvfbServer::Run run = xvfb_->RunProgram(
      SC_SHIFTCITY_PATH,
      "--scene Desert --screenshot '" + png.string() + "' --frames " + std::to_string(kWakeFrame) +
          " --size 1280x720 --save '" + (dir_ / "save").string() + "'",
      dir_ / "wake.log");
  if (run.code == kNoDisplayExit) GTEST_SKIP() << "no GL context under Xvfb: " << run.output;
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("log_errors: 0"), std::string::npos) << run.output;
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(data, nullptr) << "no readable PNG at " << png;
  std::vector<unsigned char> rgb(data, data + static_cast<size_t>(w) * h * 3);
  stbi_image_free(data);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; };

  // The bars: near black above and below (the caption's letters aside).
  for (int y : {10, kHeight - 6}) {
    int dark = 0;
    for (int x = 0; x < kWidth; ++x) dark += at(x, y)[0] < 20 && at(x, y)[1] < 20;
    EXPECT_GT(dark, kWidth * 9 / 10) << "row " << y;
  }
  // The late-afternoon sky at the top of the picture: warm, not blue or black.
  const unsigned char* sky = at(60, 110);
  EXPECT_GT(sky[0], sky[2]) << "sky " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
  EXPECT_GT(sky[0], 90);
  // The picture between the bars: no single colour covers most of it, and it has detail.
  std::map<int, int> counts;
  std::set<int> colours;
  int pixels = 0;
  for (int y = 100; y < kHeight - 100; y += 2)
    for (int x = 0; x < kWidth; x += 2, ++pixels) {
      const unsigned char* p = at(x, y);
      const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
      ++counts[key];
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  int largest = 0;
  for (const auto& [key, n] : counts) largest = std::max(largest, n);
  EXPECT_LT(largest, pixels / 3) << "one colour fills the shot: the camera is inside something";
  EXPECT_GT(colours.size(), 400u);
}

}  // namespace
}  // namespace sc::app
