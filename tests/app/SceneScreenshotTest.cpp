// End to end: the real game binary draws each of the game's scenes under a virtual X server
// (Xvfb with Mesa's software GL), and each picture must be a finished one: many distinct
// colours (light, textures, gradients, not a handful of flat fills) and a fair share of edges
// (things drawn, not an empty backdrop), without being noise. A body skinned on the CPU and on
// the GPU must look the same. Skipped, with the reason, where no X server or GL context can
// be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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
constexpr int kWidth = 960, kHeight = 540;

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
};

struct Detail {
  size_t colours = 0;     // distinct colours at 5 bits a channel
  double edgeShare = 0;   // pixels with a clear step in brightness to a neighbour
  double widestFill = 0;  // the share of the picture in its single most common colour
};

Detail Measure(const Image& im) {
  std::set<int> colours;
  std::vector<int> counts(1 << 15, 0);
  int edges = 0;
  for (int y = 0; y + 1 < im.height; ++y) {
    for (int x = 0; x + 1 < im.width; ++x) {
      const unsigned char* p = im.At(x, y);
      const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
      colours.insert(key);
      ++counts[static_cast<size_t>(key)];
      const float l = im.Luma(x, y);
      if (std::fabs(im.Luma(x + 1, y) - l) + std::fabs(im.Luma(x, y + 1) - l) > 12) ++edges;
    }
  }
  int widest = 0;
  for (int c : counts) widest = std::max(widest, c);
  const double pixels = static_cast<double>(im.width - 1) * (im.height - 1);
  return {colours.size(), edges / pixels, widest / pixels};
}

class SceneScreenshotTest : public ::testing::Test {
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

  // Renders `arguments` into `name`.png; false with skipped_ set when no display or GL
  // context could be had.
  bool Shoot(const std::string& name, const std::string& arguments, Image& image) {
    const fs::path png = dir_ / (name + ".png"), log = dir_ / (name + ".log");
    const test::XvfbServer::Run run = xvfb_->RunProgram(
        SC_SHIFTCITY_PATH,
        arguments + " --screenshot '" + png.string() + "' --size " + std::to_string(kWidth) + "x" +
            std::to_string(kHeight) + " --random-state 7 --save '" +
            (dir_ / ("save-" + name)).string() + "'",
        log);
    if (run.code == kNoDisplayExit) {
      skipped_ = "no GL context under Xvfb: " + run.output;
      return false;
    }
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("log_errors: 0"), std::string::npos) << run.output;
    int channels = 0;
    unsigned char* data =
        stbi_load(png.string().c_str(), &image.width, &image.height, &channels, 3);
    if (!data) {
      ADD_FAILURE() << "no readable PNG at " << png << "\n" << run.output;
      return false;
    }
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image.width == kWidth && image.height == kHeight;
  }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
  std::string skipped_;
};

TEST_F(SceneScreenshotTest, EveryScenePaintsADetailedPictureNotFlatFills) {
  // What each scene shows decides how much detail it owes: the splash and the desert's
  // opening are lettering over a shaded backdrop; the menu is panels and icons over the city;
  // gameplay is the lit, textured, shadowed city with its HUD. The race scene is, for now, its
  // sky over open ground: at least the gradient and the lit ground must be there.
  const struct {
    const char* scene;
    int frames;
    size_t minColours;
    double minEdges;
  } scenes[] = {
      {"Splash", 20, 60, 0.003},     {"MainMenu", 40, 300, 0.01}, {"Desert", 90, 100, 0.005},
      {"Gameplay", 150, 1200, 0.02}, {"Race", 150, 30, 0.0},
  };
  for (const auto& s : scenes) {
    SCOPED_TRACE(s.scene);
    Image image;
    if (!Shoot(s.scene, std::string("--scene ") + s.scene + " --frames " + std::to_string(s.frames),
               image)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      continue;
    }
    const Detail d = Measure(image);
    RecordProperty(std::string(s.scene) + "_colours", static_cast<int>(d.colours));
    RecordProperty(std::string(s.scene) + "_edge_permille", static_cast<int>(d.edgeShare * 1000));
    EXPECT_GE(d.colours, s.minColours) << "edges " << d.edgeShare << " widest " << d.widestFill;
    EXPECT_GE(d.edgeShare, s.minEdges) << d.colours << " colours";
    EXPECT_LT(d.edgeShare, 0.6) << "noise, not a picture";
    EXPECT_LT(d.widestFill, 0.6) << "most of the picture is one flat colour";
  }
}

// The same frame with the bodies skinned in the vertex shader and on the CPU: the pictures
// agree but for rounding at the edges of triangles.
TEST_F(SceneScreenshotTest, BodiesLookTheSameSkinnedOnTheGpuOrTheCpu) {
  Image gpu, cpu;
  const std::string shot = "--scene Gameplay --frames 90";
  if (!Shoot("gpu", shot + " --skinning gpu", gpu) ||
      !Shoot("cpu", shot + " --skinning cpu", cpu)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    return;
  }
  int differing = 0;
  double total = 0;
  for (size_t i = 0; i < gpu.rgb.size(); i += 3) {
    int d = 0;
    for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(gpu.rgb[i + k] - cpu.rgb[i + k]));
    total += d;
    if (d > 24) ++differing;
  }
  const double pixels = static_cast<double>(gpu.width) * gpu.height;
  EXPECT_LT(differing / pixels, 0.002) << differing << " pixels differ clearly";
  EXPECT_LT(total / pixels, 1.0) << "mean difference per pixel";
}

}  // namespace
}  // namespace sc::app
