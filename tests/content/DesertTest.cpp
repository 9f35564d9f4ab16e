// The first-run desert: the road stays on top of the dunes along its whole length, and every
// moment of the opening's timelines is covered by a shot, with its actors and spots placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/desert/DesertCutscenes.h"
#include "content/desert/DesertWorld.h"
#include "content/ui/OpeningScreens.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "game/combat/CutsceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

using content::desert::GroundHeight;
using content::desert::RoadX;

class DesertTest : public test::EngineFixture {};

TEST_F(DesertTest, NoStretchOfTheRoadIsBuriedByTheDunesMesh) {
  const content::desert::DesertInfo world = content::desert::BuildDesertWorld(nullptr);
  GameObject* dunes = GameObject::Find("Dunes");
  ASSERT_NE(dunes, nullptr);
  const Mesh& mesh = *dunes->GetComponent<MeshFilter>()->mesh;
  const auto& v = mesh.vertices();
  const auto& tris = mesh.triangles();
  // Where the drawn ground (its triangles, not the height function) rises through the road.
  float worst = -1e9f, worstZ = 0.f;
  // Each three indices form one triangle. Its corners are flattened onto the x-z plane, and every
  // road sample that falls inside gets the triangle's own height there, so sand bulging between
  // points of the height function is still caught.
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vector3 &a = v[tris[t]], &b = v[tris[t + 1]], &c = v[tris[t + 2]];
    const float minZ = std::min({a.z, b.z, c.z}), maxZ = std::max({a.z, b.z, c.z});
    if (maxZ < -255.f || minZ > 1325.f) continue;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    // A cheap reject before the sampling. The road's x is taken only at the triangle's near end,
    // so the 40 m margin leaves room for the road to bend within the triangle's length.
    if (maxX < RoadX(minZ) - 40.f || minX > RoadX(minZ) + 40.f) continue;
    // Twice the signed area of the triangle seen from above. The weights below divide by it, so a
    // triangle that is edge-on or has no area is skipped.
    const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(det) < 1e-6f) continue;
    // Samples lie on whole metres: a triangle from z 12.3 to 14.6 is tested at 13 and 14.
    for (float z = std::ceil(minZ); z <= maxZ; z += 1.f) {
      if (z < -255.f || z > 1325.f) continue;
      // Eight points across the road, from 3.5 m left of its centre line to 3.5 m right.
      for (float across = -3.5f; across <= 3.5f; across += 1.f) {
        const float x = RoadX(z) + across;
        // Barycentric weights of the sample. They sum to 1, and a negative one means the point is
        // outside this triangle.
        const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
        const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
        const float l3 = 1.f - l1 - l2;
        if (l1 < 0 || l2 < 0 || l3 < 0) continue;
        const float ground = l1 * a.y + l2 * b.y + l3 * c.y;
        // The road is level across its width: its height comes from the centre line, even for
        // samples at the edge. Sand at 2.30 m over a centre height of 2.00 m gives 2.30 - 2.12 =
        // 0.18, which fails.
        const float road = GroundHeight(RoadX(z), z) + 0.12f;
        if (ground - road > worst) {
          worst = ground - road;
          worstZ = z;
        }
      }
    }
  }
  EXPECT_LT(worst, 0.f) << "the sand covers the road by " << worst << " m at z " << worstZ;
  // The spots the opening stages its actors on.
  EXPECT_GT(world.mesaRim.y, world.mesaFoot.y + 20.f) << "the rim is on top of the mesa";
  EXPECT_GT(world.city.z, 1000.f);
}

TEST_F(DesertTest, EveryMomentOfTheOpeningHasAShotAndEveryBindingIsSet) {
  GameObject* canvas = GameObject::Create("Canvas");
  const content::DesertScreen screen = content::BuildDesertScreen(canvas->transform());
  const content::desert::DesertInfo world = content::desert::BuildDesertWorld(nullptr);
  CutsceneManager* manager = content::desert::BuildOpening(world, screen);
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(manager->Cutscenes.size(), std::size(content::desert::kOpeningLengths));
  for (size_t i = 0; i < manager->Cutscenes.size(); ++i) {
    const PlayableDirector* d = manager->Cutscenes[i].get();
    ASSERT_NE(d, nullptr);
    SCOPED_TRACE(d->playableAsset.name);
    const TimelineAsset& tl = d->playableAsset;
    EXPECT_FLOAT_EQ(tl.duration, content::desert::kOpeningLengths[i]);
    for (float t = 0.f; t < tl.duration; t += 0.05f) {
      // A shot includes its start but not its end, so one ending at 2.0 s and the next starting at
      // 2.0 s leave no gap.
      const bool covered = std::any_of(
          tl.cameraTrack.begin(), tl.cameraTrack.end(),
          [&](const CameraTrackClip& c) { return c.camera && t >= c.start && t < c.end; });
      ASSERT_TRUE(covered) << "no shot at " << t << " s";
    }
    for (const auto& s : tl.signals) EXPECT_TRUE(s.target) << s.method;
    for (const auto& a : tl.activationTracks) EXPECT_TRUE(a.target);
    for (const auto& a : tl.transformTracks) EXPECT_TRUE(a.target);
    for (const auto& a : tl.animationTracks) EXPECT_TRUE(a.target);
    for (const auto& c : tl.captionTracks)
      for (const auto& clip : c.clips) EXPECT_LE(clip.end, tl.duration) << clip.text;
  }
}

}  // namespace
}  // namespace sc
