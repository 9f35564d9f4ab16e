// End to end: the real game binary renders the skin gallery under a virtual X server (Xvfb with
// Mesa's software GL) at 16:9, 19.5:9 and 4:3, and the written PNGs are checked where the
// gallery's layout says its pieces are: the coin's gold, the diamond's blue, the title bar's
// colour, the panels' edges at their scaled places, the button faces in their states and the
// focus ring around the forward button. Skipped, with the reason, where no X server or no GL
// context can be had.
//
// This file builds only into its own target (app_skin_screenshot_tests, which defines
// SC_SKIN_SCREENSHOTS); in the app's unit-test binary it is empty.
#ifdef SC_SKIN_SCREENSHOTS

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/demo/SkinGallery.h"
#include "content/ui/Skin.h"
#include "tests/app/XvfbServer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {
namespace {

namespace fs = std::filesystem;
namespace gallery = content::gallery;

constexpr int kNoDisplayExit = 77;

struct Pixel {
  int r = 0, g = 0, b = 0;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Pixel At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Pixel{p[0], p[1], p[2]};
  }
};

// The gallery at one window size, and where its canvas units land in the picture.
struct Shot {
  int width, height;
  Picture picture;
  // Pixels per canvas unit: the canvas matches width and height half and half, so its scale
  // is the geometric mean of the two ratios to the 1280 x 720 reference.
  float scale() const { return std::sqrt((width / 1280.f) * (height / 720.f)); }
  // A gallery position (canvas units from the centre, y up) in picture pixels (y down).
  float X(float units) const { return width / 2.f + units * scale(); }
  float Y(float units) const { return height / 2.f - units * scale(); }
  Pixel At(Vector2 units) const {
    return picture.At(static_cast<int>(std::lround(X(units.x))),
                      static_cast<int>(std::lround(Y(units.y))));
  }
  // How many pixels of the square of `side` units around `centre` pass `test`, as a fraction.
  float Share(Vector2 centre, float side, const std::function<bool(Pixel)>& test) const {
    const int x0 = static_cast<int>(X(centre.x - side / 2)),
              x1 = static_cast<int>(X(centre.x + side / 2));
    const int y0 = static_cast<int>(Y(centre.y + side / 2)),
              y1 = static_cast<int>(Y(centre.y - side / 2));
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) hits += test(picture.At(x, y)) ? 1 : 0;
    return all ? static_cast<float>(hits) / all : 0.f;
  }
};

bool Gold(Pixel p) { return p.r > 200 && p.g > 120 && p.g < 225 && p.b < 100; }
bool GemBlue(Pixel p) { return p.b > 180 && p.g > 100 && p.r < 150; }
bool FocusYellow(Pixel p) { return p.r > 225 && p.g > 190 && p.b < 130; }
int Sum(Pixel p) { return p.r + p.g + p.b; }

class SkinScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(SC_TEST_OUTPUT_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is not installed (package xvfb); cannot start an X server";
    xvfb_ = std::make_unique<test::XvfbServer>(
        std::vector<std::string>{"-screen", "0", "1600x1200x24"}, dir_ / "xvfb.log");
    if (!xvfb_->ok()) GTEST_SKIP() << "Xvfb could not start: " << xvfb_->error();
  }
  void TearDown() override { xvfb_.reset(); }

  // Renders the gallery at `width` x `height`; false (with skipped_ set) when no display or
  // GL context could be had.
  bool Render(int width, int height, Shot& shot) {
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    const fs::path png = dir_ / (name + ".png");
    const fs::path log = dir_ / (name + ".log");
    const auto [code, output] = xvfb_->RunProgram(
        SC_SHIFTCITY_PATH,
        std::string("--scene ") + gallery::kSceneName + " --screenshot '" + png.string() +
            "' --frames 10 --size " + name + " --save '" + (dir_ / "save").string() + "'",
        log);
    if (code == kNoDisplayExit) {
      skipped_ = "no GL context under Xvfb: " + output;
      return false;
    }
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("log_errors: 0"), std::string::npos) << output;
    int channels = 0;
    unsigned char* data =
        stbi_load(png.string().c_str(), &shot.picture.width, &shot.picture.height, &channels, 3);
    if (!data) {
      ADD_FAILURE() << "no readable PNG at " << png << "\n" << output;
      return false;
    }
    shot.picture.rgb.assign(
        data, data + static_cast<size_t>(shot.picture.width) * shot.picture.height * 3);
    stbi_image_free(data);
    shot.width = width;
    shot.height = height;
    EXPECT_EQ(shot.picture.width, width);
    EXPECT_EQ(shot.picture.height, height);
    return shot.picture.width == width && shot.picture.height == height;
  }

  fs::path dir_;
  std::unique_ptr<test::XvfbServer> xvfb_;
  std::string skipped_;
};

TEST_F(SkinScreenshotTest, TheGalleryScalesWithTheCanvasAt16By9And19Point5By9And4By3) {
  const struct { int width, height; } sizes[] = {{1280, 720}, {1560, 720}, {960, 720}};
  for (const auto& size : sizes) {
    Shot shot{};
    if (!Render(size.width, size.height, shot)) {
      if (!skipped_.empty()) GTEST_SKIP() << skipped_;
      return;
    }
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    const float s = shot.scale();

    // The background, in the top bar between the back button and the title.
    const Pixel sky = shot.picture.At(static_cast<int>(shot.X(-300)), static_cast<int>(50 * s));
    EXPECT_NEAR(sky.b, gallery::kBackground.b * 255, 12) << at;

    // The coin is gold and the diamond blue, each filling a good part of its square.
    EXPECT_GT(shot.Share(gallery::IconCenter(0), gallery::kIconSize * 0.8f, Gold), 0.4f) << at;
    EXPECT_GT(shot.Share(gallery::IconCenter(1), gallery::kIconSize * 0.8f, GemBlue), 0.3f) << at;

    // The icons window's left edge (its dark outline) sits where the scaled layout puts it.
    const float left = shot.X(gallery::kIconsWindowCenter.x - gallery::kIconsWindowSize.x / 2);
    const int row = static_cast<int>(shot.Y(gallery::kIconsWindowCenter.y));
    int edge = -1;
    for (int x = static_cast<int>(left - 12 * s); x < static_cast<int>(left + 12 * s); ++x) {
      if (Sum(shot.picture.At(x, row)) < 100) {
        edge = x;
        break;
      }
    }
    EXPECT_NEAR(edge, left, 3) << at;

    // The title bar: the skin's title-bar slate, lighter than the window under it.
    const float top = gallery::kIconsWindowCenter.y + gallery::kIconsWindowSize.y / 2;
    const Vector2 inBar{gallery::kIconsWindowCenter.x - gallery::kIconsWindowSize.x / 2 + 40,
                        top - content::skin::kTitleBarHeight / 2};
    const Pixel bar = shot.At(inBar);
    const Color expected = content::skin::Palette::TitleBar;
    EXPECT_NEAR(bar.r, expected.r * 255, 28) << at;
    EXPECT_NEAR(bar.g, expected.g * 255, 28) << at;
    EXPECT_NEAR(bar.b, expected.b * 255, 28) << at;
    // The window's body, under the icon grid.
    const Pixel body = shot.At(Vector2{inBar.x, top - gallery::kIconsWindowSize.y + 9});
    EXPECT_GT(Sum(bar), Sum(body) + 30) << at;

    // The forward button's face is the primary orange; the disabled one beside it is grey;
    // the held one is darker than the forward one.
    const Vector2 play = gallery::ButtonCenter(0, 0);
    auto faceOf = [&](Vector2 centre) {
      return shot.At(Vector2{centre.x - gallery::kButtonSize.x / 2 + 14, centre.y - 8});
    };
    const Pixel playFace = faceOf(play);
    EXPECT_GT(playFace.r, 200) << at;
    EXPECT_GT(playFace.r - playFace.b, 150) << at;
    const Pixel locked = faceOf(gallery::ButtonCenter(1, 1));
    EXPECT_LT(std::abs(locked.r - locked.b), 40) << at;
    const Pixel held = faceOf(gallery::ButtonCenter(0, 2));
    EXPECT_LT(held.r + held.g, playFace.r + playFace.g - 40) << at;

    // The focus ring: above the forward button's top edge, and not above its neighbour's.
    auto ringAbove = [&](Vector2 centre) {
      const float edgeY = shot.Y(centre.y + gallery::kButtonSize.y / 2);
      for (int y = static_cast<int>(edgeY - 12 * s); y < static_cast<int>(edgeY); ++y)
        if (FocusYellow(shot.picture.At(static_cast<int>(shot.X(centre.x)), y))) return true;
      return false;
    };
    EXPECT_TRUE(ringAbove(play)) << at;
    EXPECT_FALSE(ringAbove(gallery::ButtonCenter(1, 0))) << at;
  }
}

}  // namespace
}  // namespace sc::app

#endif  // SC_SKIN_SCREENSHOTS
