// End to end: the real game binary draws the render gallery under a virtual X server (Xvfb
// with Mesa's software GL) and the written PNG is checked for what the renderer promises:
// a detailed picture (textures, per-pixel light) and the sun's shadows on the ground. Skipped,
// with the reason, where no X server or no GL context can be had.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/demo/RenderGallery.h"
#include "tests/app/XvfbServer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {
namespace {

namespace fs = std::filesystem;

constexpr int kNoDisplayExit = 77;
constexpr int kWidth = 1280, kHeight = 720;

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
  float Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  }
  // Mean luma of the square of side 2r+1 around (x, y), clipped to the picture.
  float Patch(int x, int y, int r) const {
    double sum = 0;
    int n = 0;
    for (int j = std::max(0, y - r); j <= std::min(height - 1, y + r); ++j)
      for (int i = std::max(0, x - r); i <= std::min(width - 1, x + r); ++i, ++n) sum += Luma(i, j);
    return n ? static_cast<float>(sum / n) : 0.f;
  }
};

struct Shot {
  Image image;
  std::string log;
  int shadowX = -1, shadowY = -1, openX = -1, openY = -1;  // the gallery's probe spots
};

class RenderScreenshotTest : public ::testing::Test {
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

  // Renders the gallery with `extra` options into `name`.png; false with skipped_ set when no
  // display or GL context could be had.
  bool Shoot(const std::string& name, const std::string& extra, Shot& shot) {
    const fs::path png = dir_ / (name + ".png"), log = dir_ / (name + ".log");
    const test::XvfbServer::Run run = xvfb_->RunProgram(
        SC_SHIFTCITY_PATH,
        std::string("--scene ") + content::kRenderGalleryScene + " --screenshot '" + png.string() +
            "' --frames 4 --size 1280x720 --random-state 7 --save '" +
            (dir_ / ("save-" + name)).string() + "' " + extra,
        log);
    const int code = run.code;
    shot.log = run.output;
    if (code == kNoDisplayExit) {
      skipped_ = "no GL context under Xvfb: " + shot.log;
      return false;
    }
    EXPECT_EQ(code, 0) << shot.log;
    EXPECT_NE(shot.log.find("log_errors: 0"), std::string::npos) << shot.log;
    EXPECT_EQ(shot.log.find("renderer: the"), std::string::npos) << "a renderer warning\n"
                                                                 << shot.log;
    int channels = 0;
    unsigned char* data =
        stbi_load(png.string().c_str(), &shot.image.width, &shot.image.height, &channels, 3);
    if (!data) {
      ADD_FAILURE() << "no readable PNG at " << png << "\n" << shot.log;
      return false;
    }
    shot.image.rgb.assign(data,
                          data + static_cast<size_t>(shot.image.width) * shot.image.height * 3);
    stbi_image_free(data);
    const auto at = shot.log.find(content::kRenderGalleryProbeLine);
    if (at != std::string::npos)
      std::sscanf(shot.log.c_str() + at + std::string(content::kRenderGalleryProbeLine).size(),
                  " shadow %d %d open %d %d", &shot.shadowX, &shot.shadowY, &shot.openX,
                  &shot.openY);
    return shot.image.width == kWidth && shot.image.height == kHeight;
  }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
  std::string skipped_;
};

TEST_F(RenderScreenshotTest, TheGalleryIsTexturedAndShadedNotFlat) {
  Shot shot;
  if (!Shoot("gallery", "", shot)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    return;
  }
  const Image& im = shot.image;
  // Flat-shaded boxes in a handful of colours give a few hundred distinct colours at most;
  // textures, per-pixel light, highlights and soft edges give thousands.
  std::set<int> colours;
  int edges = 0;
  for (int y = 0; y + 1 < im.height; ++y) {
    for (int x = 0; x + 1 < im.width; ++x) {
      const unsigned char* p = im.At(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      const float l = im.Luma(x, y);
      if (std::fabs(im.Luma(x + 1, y) - l) + std::fabs(im.Luma(x, y + 1) - l) > 12) ++edges;
    }
  }
  // Texture grain: flat shading (even with fog) is smooth inside small squares; textured
  // surfaces are not.
  int grainy = 0, blocks = 0;
  for (int by = 0; by + 8 <= im.height; by += 8) {
    for (int bx = 0; bx + 8 <= im.width; bx += 8, ++blocks) {
      double sum = 0, squares = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const double l = im.Luma(x, y);
          sum += l;
          squares += l * l;
        }
      const double mean = sum / 64;
      if (squares / 64 - mean * mean > 2.0) ++grainy;
    }
  }
  const double edgeShare = static_cast<double>(edges) / (im.width * im.height);
  const double grainShare = static_cast<double>(grainy) / blocks;
  RecordProperty("colours", static_cast<int>(colours.size()));
  RecordProperty("grain_percent", static_cast<int>(grainShare * 100));
  RecordProperty("edge_percent", static_cast<int>(edgeShare * 100));
  EXPECT_GT(grainShare, 0.5) << "grain " << grainShare << " edges " << edgeShare << " colours "
                             << colours.size();
  EXPECT_GT(colours.size(), 1500u);
  // Window frames, lane marks, slab joints and texture grain: a fair share of the picture is
  // edges, but not noise everywhere.
  EXPECT_GT(edgeShare, 0.04) << colours.size() << " colours";
  EXPECT_LT(edgeShare, 0.5);
}

TEST_F(RenderScreenshotTest, TheSunsShadowDarkensTheGroundBesideThePillarOnlyWhenShadowsAreOn) {
  // Medium, high, and low (the default on the software rasteriser the tests run on).
  const struct {
    const char* name;
    const char* options;
    bool shadows;
  } presets[] = {{"medium", "--graphics medium", true},
                 {"high", "--graphics high", true},
                 {"low", "--graphics low", false}};
  for (const auto& preset : presets) {
    Shot shot;
    if (!Shoot(preset.name, preset.options, shot)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      return;
    }
    ASSERT_GE(shot.shadowX, 0) << "no probe line in the log\n" << shot.log;
    const float shadowed = shot.image.Patch(shot.shadowX, shot.shadowY, 6);
    const float open = shot.image.Patch(shot.openX, shot.openY, 6);
    if (preset.shadows) {
      EXPECT_LT(shadowed, open * 0.75f)
          << preset.name << ": shadow " << shadowed << " open " << open;
    } else {
      EXPECT_GT(shadowed, open * 0.85f)
          << preset.name << ": shadow " << shadowed << " open " << open;
      EXPECT_NE(shot.log.find("no shadows"), std::string::npos) << shot.log;
    }
  }
}

}  // namespace
}  // namespace sc::app
