/*
 * Checks the lists of live render components, the points that trails and lines keep, and the
 * choice of sun. Components enter and leave the registry as they are enabled, disabled or
 * destroyed, and the tests read the lists back after each change. Registry and settings are static
 * and shared between tests, so settings are reset after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// T is deduced from both arguments and must agree, so a derived pointer has to be cast to
// Renderer* before it is looked up in a list of renderers.
template <class T>
bool Has(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class RenderRegistryTest : public test::EngineFixture {
 protected:
  // Puts the sun and fog back so that they don't carry over into the next test.
  void TearDown() override {
    RenderSettings::Reset();
    EngineFixture::TearDown();
  }
};

TEST_F(RenderRegistryTest, ListsFollowEnableDisableAndDestroy) {
  GameObject* a = GameObject::Create("a");
  auto* mesh = a->AddComponent<MeshRenderer>();
  auto* line = a->AddComponent<LineRenderer>();
  auto* light = a->AddComponent<Light>();
  GameObject* b = GameObject::Create("b");
  auto* trail = b->AddComponent<TrailRenderer>();
  auto* ps = b->AddComponent<ParticleSystem>();
  // The light and the particle system have lists of their own and aren't counted as renderers.
  EXPECT_EQ(RenderRegistry::renderers().size(), 3u);  // mesh, line, trail
  EXPECT_TRUE(Has(RenderRegistry::lineRenderers(), line));
  EXPECT_TRUE(Has(RenderRegistry::trailRenderers(), trail));
  EXPECT_TRUE(Has(RenderRegistry::particleSystems(), ps));
  EXPECT_TRUE(Has(RenderRegistry::lights(), light));

  mesh->enabled(false);
  EXPECT_FALSE(Has(RenderRegistry::renderers(), static_cast<Renderer*>(mesh)));
  EXPECT_TRUE(Has(RenderRegistry::renderers(), static_cast<Renderer*>(line)));
  // Deactivating the object takes out its line and light although both components are still
  // enabled themselves.
  a->SetActive(false);
  EXPECT_TRUE(RenderRegistry::lineRenderers().empty());
  EXPECT_TRUE(RenderRegistry::lights().empty());
  Destroy(b);
  // Destruction is checked after a frame has run, not straight after the call.
  Frames(1);
  EXPECT_TRUE(RenderRegistry::renderers().empty());
  EXPECT_TRUE(RenderRegistry::particleSystems().empty());
}

// Steps of 0.25 against a minimum of 0.5 record x = 0, 0.5, 1, 1.5 and 2; the final 2.25 is too
// close to the last point. At the end the points at 1, 1.5 and 2 are about 0.5, 0.3 and 0.1 s old,
// which leaves three.
TEST_F(RenderRegistryTest, TrailRecordsMovedPositionsAndExpiresOldOnes) {
  auto* trail = GameObject::Create("rocket")->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    trail->transform()->position(Vector3(0.25f * i, 0, 0));
    Frames(1, 0.1);
  }
  // Every other frame moves far enough; points older than 0.5 s are gone.
  ASSERT_FALSE(trail->points().empty());
  for (const TrailPoint& p : trail->points()) EXPECT_LE(Time::time() - p.time, 0.5f + 1e-4f);
  EXPECT_EQ(trail->points().back().position, Vector3(2.0f, 0, 0));
  EXPECT_EQ(trail->positionCount(), 3);
  // No new points are added, and the 1 s that follows outlasts the 0.5 s the old ones are kept.
  trail->emitting = false;
  Frames(10, 0.1);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderRegistryTest, LinePointsAndBounds) {
  auto* line = GameObject::Create("laser")->AddComponent<LineRenderer>();
  line->positionCount(2);
  line->SetPosition(1, Vector3(4, 0, 0));
  line->startWidth = line->endWidth = 0.5f;
  LogCapture capture;
  // Index 2 is one past the end: it is logged and changes nothing. Had the point been stored, the
  // bounds below would reach y = 1.25.
  line->SetPosition(2, Vector3::one());
  EXPECT_TRUE(capture.Contains("outside 2 points"));
  // Bounds grow by half the width on every side: 4 + 0.25 along X.
  EXPECT_EQ(line->bounds().max(), Vector3(4.25f, 0.25f, 0.25f));
  // Points now count as relative to the transform, so (4, 0, 0) lands at (4, 10, 0).
  line->useWorldSpace = false;
  line->transform()->position(Vector3(0, 10, 0));
  EXPECT_EQ(line->GetWorldPosition(1), Vector3(4, 10, 0));
}

// The lamp has the highest intensity but is a point light, so it is passed over. A light set by
// hand wins even when dimmer, and Reset drops that choice, so the brightest directional light is
// found again.
TEST_F(RenderRegistryTest, SunIsTheSetLightElseTheBrightestDirectional) {
  EXPECT_EQ(RenderSettings::sun(), nullptr);
  auto* dim = GameObject::Create("dim")->AddComponent<Light>();
  dim->intensity = 0.5f;
  auto* bright = GameObject::Create("bright")->AddComponent<Light>();
  bright->intensity = 2;
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light>();
  lamp->lightType = LightType::Point;
  lamp->intensity = 9;
  EXPECT_EQ(RenderSettings::sun(), bright);
  RenderSettings::sun(dim);
  EXPECT_EQ(RenderSettings::sun(), dim);
  RenderSettings::fog(true);
  RenderSettings::Reset();
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::sun(), bright);
}

}  // namespace
}  // namespace sc
