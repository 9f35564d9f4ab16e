#include <gtest/gtest.h>

#include <cmath>

#include "app/platform/FrameBuilder.h"
#include "app/platform/ShadowFit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

class ShadowFitTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    camera_ = GameObject::Create("Camera")->AddComponent<Camera>();
    camera_->farClipPlane = 500;
  }
  FrameCamera Pose(Vector3 position, Vector3 euler) {
    camera_->transform()->position(position);
    camera_->transform()->rotation(Quaternion::Euler(euler));
    return FrameBuilder::MakeCamera(*camera_, 1280, 720);
  }
  Camera* camera_ = nullptr;
};

TEST_F(ShadowFitTest, EveryCascadeHoldsItsSliceOfTheViewWhateverTheCameraAndSun) {
  const struct {
    Vector3 position, euler;
  } poses[] = {
      {{0, 1.7f, 0}, {0, 0, 0}},       // street level, looking along the street
      {{40, 12, -30}, {35, 120, 0}},   // from above, turned
      {{-5, 2, 8}, {-20, 300, 10}},    // looking up, rolled
      {{1000, 60, 1000}, {89, 0, 0}},  // far from the origin, straight down
  };
  const Vector3 suns[] = {{0.3f, -0.8f, 0.5f}, {0, -1, 0}, {-0.9f, -0.1f, 0.2f}};
  ShadowSettings settings;
  settings.cascades = 3;
  settings.distance = 90;
  for (const auto& pose : poses) {
    const FrameCamera cam = Pose(pose.position, pose.euler);
    const auto splits = CascadeSplits(cam, settings);
    for (const Vector3& sun : suns) {
      float from = cam.nearClip;
      for (int c = 0; c < settings.cascades; ++c) {
        const ShadowCascade cascade = FitCascade(cam, sun, from, splits[c], 1024, c, 3);
        for (const Vector3& corner : FrustumSliceCorners(cam, from, splits[c])) {
          const Vector4 clip = cascade.viewProjection * Vector4(corner.x, corner.y, corner.z, 1);
          EXPECT_LE(std::fabs(clip.x), 1.f) << "cascade " << c << " sun " << sun;
          EXPECT_LE(std::fabs(clip.y), 1.f) << "cascade " << c << " sun " << sun;
          EXPECT_LE(std::fabs(clip.z), 1.f) << "cascade " << c << " sun " << sun;
          // The sampling matrix lands the same point in the cascade's own square of the map.
          const Vector4 s = cascade.sampling * Vector4(corner.x, corner.y, corner.z, 1);
          EXPECT_GE(s.x, c / 3.f - 1e-4f);
          EXPECT_LE(s.x, (c + 1) / 3.f + 1e-4f);
          EXPECT_GE(s.z, -1e-4f);
          EXPECT_LE(s.z, 1 + 1e-4f);
        }
        from = splits[c];
      }
    }
  }
}

TEST_F(ShadowFitTest, SplitsGrowFromTheEyeAndEndAtTheShadowDistanceOrTheFarClip) {
  ShadowSettings settings;
  settings.cascades = 3;
  settings.distance = 80;
  FrameCamera cam = Pose({0, 2, 0}, {0, 0, 0});
  auto splits = CascadeSplits(cam, settings);
  EXPECT_GT(splits[0], cam.nearClip);
  EXPECT_LT(splits[0], splits[1]);
  EXPECT_LT(splits[1], splits[2]);
  EXPECT_FLOAT_EQ(splits[2], 80);
  EXPECT_LT(splits[0], 80.f / 3) << "finer near the eye than even steps";

  camera_->farClipPlane = 30;
  cam = FrameBuilder::MakeCamera(*camera_, 1280, 720);
  EXPECT_FLOAT_EQ(CascadeSplits(cam, settings)[2], 30);
}

// A world point must sit at the same place inside its shadow texel however the camera moves
// or turns, and the box must keep its size as the camera turns: otherwise shadow edges crawl.
TEST_F(ShadowFitTest, TheBoxMovesInWholeTexelsAndKeepsItsSizeAsTheCameraTurns) {
  const Vector3 sun{0.35f, -0.75f, 0.55f};
  const Vector3 point{3.3f, 0.2f, 17.9f};
  constexpr int kTexels = 2048;
  auto texel = [&](const ShadowCascade& c) {
    const Vector4 s = c.viewProjection * Vector4(point.x, point.y, point.z, 1);
    return Vector2((s.x * 0.5f + 0.5f) * kTexels, (s.y * 0.5f + 0.5f) * kTexels);
  };
  // How far apart two texel coordinates are from a whole number of texels.
  auto offGrid = [](float a, float b) { return std::fabs((a - b) - std::round(a - b)); };
  const FrameCamera first = Pose({0, 1.7f, 0}, {5, 10, 0});
  const ShadowCascade a = FitCascade(first, sun, first.nearClip, 20, kTexels, 0, 1);
  const Vector2 at = texel(a);
  const struct {
    Vector3 position, euler;
  } moves[] = {{{0.013f, 1.7f, 0.4f}, {5, 10, 0}},
               {{0.37f, 1.71f, 1.93f}, {5, 14.5f, 0}},
               {{-2.2f, 1.6f, 3.05f}, {2, 33, 1}}};
  for (const auto& m : moves) {
    const FrameCamera cam = Pose(m.position, m.euler);
    const ShadowCascade b = FitCascade(cam, sun, cam.nearClip, 20, kTexels, 0, 1);
    EXPECT_NEAR(b.radius, a.radius, a.radius * 1e-4f) << "the box changed size";
    EXPECT_NEAR(b.texelSize, a.texelSize, a.texelSize * 1e-4f);
    const Vector2 now = texel(b);
    EXPECT_LT(offGrid(now.x, at.x), 0.02f) << m.position;
    EXPECT_LT(offGrid(now.y, at.y), 0.02f) << m.position;
    EXPECT_GT(std::fabs(now.x - at.x) + std::fabs(now.y - at.y), 0.5f)
        << "the box did follow the camera";
  }
}

TEST_F(ShadowFitTest, ReachingTowardsTheSunKeepsTheBoxAndItsFarSide) {
  const FrameCamera cam = Pose({0, 2, 0}, {10, 0, 0});
  ShadowCascade c = FitCascade(cam, {0, -1, 0}, cam.nearClip, 30, 1024, 0, 1);
  const ShadowCascade fitted = c;
  SetCascadeDepth(c, c.zNear - 100, c.zFar, 0, 1);
  // A point on the far side stays at the far end of the depth range; one 100 m up the light's
  // path, outside the fitted range, now lies inside.
  const Vector3 high = cam.position + Vector3(0, 100, 0) + cam.forward * 10;
  const Vector4 before = fitted.viewProjection * Vector4(high.x, high.y, high.z, 1);
  const Vector4 after = c.viewProjection * Vector4(high.x, high.y, high.z, 1);
  EXPECT_LT(before.z, -1);
  EXPECT_GE(after.z, -1);
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
}

}  // namespace
}  // namespace sc::app
