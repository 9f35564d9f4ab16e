// The decorations where a player meets them: the race tracks, the race screen, the city's
// plaza and the gameplay screen, built by the game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/race/RaceTracks.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/decor/Decorations.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "game/shapes/Gameplay.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

class DecorPlacementTest : public test::UiFixture {
 protected:
  // The true argument includes inactive objects. That is needed here because tracks that are not
  // being raced, and decorations that have put themselves away, are inactive.
  template <class T>
  static std::vector<T*> AllInScene() {
    std::vector<T*> found;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
    return found;
  }
};

TEST_F(DecorPlacementTest, EveryRaceTrackCarriesItsDecorations) {
  LogCapture log;
  EnterWithPopUps("Race");
  RaceMode* mode = RaceMode::Inst();
  ASSERT_NE(mode, nullptr);
  ASSERT_FALSE(mode->levels.empty());
  for (const Ref<RaceLevel>& level : mode->levels) {
    ASSERT_TRUE(level);
    SCOPED_TRACE(level->trackName);
    GameObject* track = level->gameObject();
    EXPECT_GE(track->GetComponentsInChildren<LiveColors>(true).size(), 5u) << "neon band";
    // These queries include inactive objects too, so each track is checked and not just the one
    // being raced.
    const auto fans = track->GetComponentsInChildren<RandomCheering>(true);
    EXPECT_GE(fans.size(), 20u) << "grandstand crowd";
    // A fan plays states named by number, so its controller must have every state from "0" to
    // loopLength - 1; a loopLength of 3 needs "0", "1" and "2". A negative result from FindState
    // means the state is missing.
    for (RandomCheering* fan : fans) {
      auto* animator = fan->GetComponent<Animator>();
      ASSERT_NE(animator, nullptr);
      ASSERT_TRUE(animator->controller);
      for (int loop = 0; loop < fan->loopLength; ++loop)
        EXPECT_GE(animator->controller->FindState(std::to_string(loop)), 0);
    }
    const auto flames = track->GetComponentsInChildren<SelectionSceneAnimHandler>(true);
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_TRUE(flames[0]->fire);
    EXPECT_NE(flames[0]->GetComponent<Animator>(), nullptr);
    EXPECT_EQ(track->GetComponentsInChildren<ParticleSystemController>(true).size(), 1u);
    EXPECT_GE(track->GetComponentsInChildren<ParticleCollisionScript>(true).size(), 1u);
    EXPECT_FALSE(track->GetComponentsInChildren<ObjectSpawner>(true).empty());
    ASSERT_TRUE(level->waypoints);
    for (Transform* point : level->waypoints->transform()->children())
      EXPECT_NE(point->gameObject()->GetComponent<Waypoint>(), nullptr);
  }
  // The gravel traps lie off the road, beyond the kerbs, where only a car running wide goes.
  for (size_t i = 0; i < mode->levels.size(); ++i) {
    // The same index is used for the track's line and for its level, so both lists have to keep
    // the same order.
    const std::vector<Vector3> line = content::race::TrackLine(static_cast<int>(i));
    Transform* trap = mode->levels[i]->transform()->Find("GravelTrap");
    ASSERT_NE(trap, nullptr);
    for (Transform* piece : trap->children()) {
      // Finds the distance to the closest point of the track's line with height left out, so a
      // slope or a raised piece does not count as being off the road.
      float nearest = 1e9f;
      for (const Vector3& p : line) {
        Vector3 d = piece->position() - p;
        d.y = 0.f;
        nearest = std::min(nearest, d.magnitude());
      }
      // The two limits come to 9.2 and 12.2 units. The distance is taken to the line's points and
      // not to the segments between them, so it can come out a little larger than the true one.
      EXPECT_GT(nearest, 7.f + 1.2f + 1.f) << mode->levels[i]->trackName << " " << piece->name();
      EXPECT_LT(nearest, 7.f + 1.2f + 4.f) << mode->levels[i]->trackName << " " << piece->name();
    }
  }
  // The race being run: markers off, the confetti put away once it has fallen, the hint gone.
  GameObject* hint = GameObject::Find("RaceHint");
  // The pointer is fetched before the wait and kept, so the hint can still be examined after it
  // has been hidden.
  ASSERT_NE(hint, nullptr);
  Seconds(10);
  EXPECT_FALSE(hint->activeSelf());
  for (Waypoint* w : AllInScene<Waypoint>()) {
    // Only the active track's waypoints are held to this; those of other tracks are passed over.
    if (w->gameObject()->activeInHierarchy()) {
      EXPECT_FALSE(w->GetComponent<MeshRenderer>()->enabled());
    }
  }
  int raced = 0;
  for (ParticleSystemController* c : AllInScene<ParticleSystemController>()) {
    // Asks the parent and not the object itself: confetti that has finished is switched off, so
    // its own state would make the raced track look like an inactive one.
    if (!c->transform()->parent()->gameObject()->activeInHierarchy()) continue;  // another track
    ++raced;
    EXPECT_FALSE(c->gameObject()->activeSelf());
  }
  // Shows that the loop did not skip everything, and that only one track is active.
  EXPECT_EQ(raced, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DecorPlacementTest, ThePlazaHasItsNeonAndFansAndTheGameplayScreenItsHint) {
  LogCapture log;
  EnterWithPopUps("Gameplay");
  GameObject* plaza = GameObject::Find("PlazaDecor");
  ASSERT_NE(plaza, nullptr);
  EXPECT_EQ(plaza->GetComponentsInChildren<LiveColors>().size(), 8u);
  EXPECT_EQ(plaza->GetComponentsInChildren<RandomCheering>().size(), 8u);
  // The hint belongs to the gameplay screen: shown with it, gone 6 s later.
  ASSERT_TRUE(FramesUntil([] { return GameObject::Find("TransformHint") != nullptr; }, 600));
  // The poll stopped as soon as the hint could be found, so the 6.5 s below leave half a second
  // beyond its 6 s.
  GameObject* hint = GameObject::Find("TransformHint");
  ASSERT_NE(hint->GetComponentInParent<Gameplay>(), nullptr);
  Seconds(6.5);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sc
