// End to end: the real game binary renders the demo scene under a virtual X server (Xvfb with
// Mesa's software GL) and the written PNG is checked. Each test starts an X server of its own,
// so they may run in parallel. Skipped, with the reason, where no X server or no GL context can
// be had; on CI both exist.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/demo/DemoScene.h"
#include "tests/app/XvfbServer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {
namespace {

namespace fs = std::filesystem;

// The exit code shiftcity uses when it cannot open a window or a GL context.
constexpr int kNoDisplayExit = 77;

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

bool LoadPng(const fs::path& file, Image& image) {
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
  if (!data) return false;
  image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
  stbi_image_free(data);
  return true;
}

class ScreenshotTest : public ::testing::Test {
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

  // Runs shiftcity on the test's X server writing `png`; false (with skipped_ set) when no GL
  // context could be had.
  bool Run(const std::string& name, const fs::path& png, const std::string& extra, int& code,
           std::string& output) {
    fs::path log = dir_ / (name + ".log");
    const test::XvfbServer::Run run =
        xvfb_->RunProgram(SC_SHIFTCITY_PATH,
                          "--scene Demo --screenshot '" + png.string() +
                              "' --frames 30 --size 1280x720 --random-state 7 " + "--save '" +
                              (dir_ / "save").string() + "' " + extra,
                          log);
    code = run.code;
    output = run.output;
    if (code == kNoDisplayExit) {
      skipped_ = "no GL context under Xvfb: " + output;
      return false;
    }
    return true;
  }

  bool Shoot(const std::string& name, const std::string& extra, Image& image) {
    fs::path png = dir_ / (name + ".png");
    int code = -1;
    std::string output;
    if (!Run(name, png, extra, code, output)) return false;
    EXPECT_EQ(code, 0) << output;
    EXPECT_TRUE(LoadPng(png, image)) << "no readable PNG at " << png << "\n" << output;
    return !image.rgb.empty();
  }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
  std::string skipped_;
};

TEST_F(ScreenshotTest, DemoSceneIsDrawnWithItsUi) {
  Image image;
  if (!Shoot("demo", "", image)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    return;
  }
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // Not blank: the sky, the ground and the buildings give the picture a spread of values.
  double sum = 0, sumSquares = 0;
  const size_t n = image.rgb.size();
  for (unsigned char c : image.rgb) {
    sum += c;
    sumSquares += double(c) * c;
  }
  double mean = sum / n;
  double variance = sumSquares / n - mean * mean;
  EXPECT_GT(variance, 200.0) << "mean " << mean;

  // The button's face, at its place, in its colour (the untouched button is not tinted).
  const Rect r = content::demo::kButtonRect;
  const Color c = content::demo::kButtonColor;
  const unsigned char* p =
      image.At(static_cast<int>(r.x + 12), static_cast<int>(r.y + r.height / 2));
  EXPECT_NEAR(p[0], c.r * 255, 12) << "red";
  EXPECT_NEAR(p[1], c.g * 255, 12) << "green";
  EXPECT_NEAR(p[2], c.b * 255, 12) << "blue";
}

TEST_F(ScreenshotTest, TapOnTheButtonChangesTheLabel) {
  Image before, after;
  if (!Shoot("before", "", before) ||
      !Shoot("after", std::string("--tap ") + content::demo::kButtonName + "@10", after)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    return;
  }
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  const Rect r = content::demo::kLabelRect;
  int changed = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const unsigned char* a = before.At(x, y);
      const unsigned char* b = after.At(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
    }
  }
  EXPECT_GT(changed, 20) << "the label looks the same after the tap";
}

TEST_F(ScreenshotTest, AnUnwritableFileIsAClearErrorAndLeavesNothingBehind) {
  const fs::path png = dir_ / "no-such-folder" / "shot.png";
  int code = -1;
  std::string output;
  if (!Run("unwritable", png, "", code, output)) GTEST_SKIP() << skipped_;
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

// A bug report from a desktop player: the window's run (at a size of its own, with the
// scripted player's taps and pad input) is recorded and plays back headless to the same end.
TEST_F(ScreenshotTest, AWindowRunRecordedPlaysBackHeadlessToTheSameEnd) {
  const fs::path recording = dir_ / "window.replay";
  const test::XvfbServer::Run run =
      xvfb_->RunProgram(SC_SHIFTCITY_PATH,
                        "--scene Gameplay --autoplay --seconds 10 --size 1024x600 --save '" +
                            (dir_ / "save").string() + "' --record '" + recording.string() + "'",
                        dir_ / "record.log");
  if (run.code == kNoDisplayExit) GTEST_SKIP() << "no GL context under Xvfb: " << run.output;
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_NE(run.output.find("recorded: "), std::string::npos) << run.output;
  std::ifstream in(recording);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nscreen 0 1024 600\n"), std::string::npos) << "the window's size";

  const std::string command =
      std::string(SC_SHIFTCITY_PATH) + " --headless --replay '" + recording.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << output;
  EXPECT_NE(output.find("replay: matches the recording (600 frames"), std::string::npos) << output;
}

}  // namespace
}  // namespace sc::app
