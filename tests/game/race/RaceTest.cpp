// Race mode on small hand-built scenes: the saved rules (payouts, best time, level counters),
// the finish line and death zones, the countdown and the recovery of a car off the route.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/core/SavedKeys.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "game/race/RaceRules.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Checks the saved race rules against an in-memory store, then a whole race level built by hand
// from blocks and cars. Each set-up installs a new store, and the level fixture adds a floor, the
// mode with its labels, a finish line, a death zone and two cars. A test calls Begin to hand the
// cars to the level, then either feeds cars straight into a trigger or lets simulated time run.
// The outcome is read from the level's Result: 0 while undecided, 1 for a win, -1 for a loss.
class RaceRulesTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  }
};

TEST_F(RaceRulesTest, PayoutsFollowTheLevel) {
  // A fixed seed makes the 200 random draws below the same on each run, so a value out of range
  // shows up every time or not at all.
  Random::InitState(7);
  // Level 0 pays a fixed 500 for a loss, while level 3 pays a random 100 to 199, both ends
  // allowed.
  EXPECT_EQ(race::LossCoins(0), 500);
  for (int i = 0; i < 200; ++i) {
    const int loss = race::LossCoins(3);
    EXPECT_GE(loss, 100);
    EXPECT_LE(loss, 199);
    const int win = race::WinCoins();
    EXPECT_GE(win, 1000);
    EXPECT_LE(win, 1199);
  }
}

TEST_F(RaceRulesTest, BestTimeKeepsTheFastestWin) {
  // Zero means that no win has been recorded yet, so the first valid time always becomes the
  // record.
  EXPECT_EQ(race::BestTime(), 0.f);
  EXPECT_TRUE(race::RecordWin(41.237f));
  EXPECT_FLOAT_EQ(KeyValueStore::Current().GetFloat(SavedKeys::RaceLevelBestTime), 41.237f);
  // Only the text is rounded, to two decimals: 41.237 is stored in full and shown as 41.24.
  EXPECT_EQ(race::TimeText(race::BestTime()), "41.24");
  EXPECT_FALSE(race::RecordWin(45.f));
  EXPECT_FLOAT_EQ(race::BestTime(), 41.237f);
  EXPECT_TRUE(race::RecordWin(40.f));
  // Nonsense times never replace (or erase) the record.
  for (float bad :
       {0.f, -3.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    EXPECT_FALSE(race::RecordWin(bad)) << bad;
  // 0 and -3 are both smaller than 40, so a plain "smaller is better" comparison would have
  // accepted them, and a stored 0 would read as no record at all.
  EXPECT_FLOAT_EQ(race::BestTime(), 40.f);
}

TEST_F(RaceRulesTest, UnlockedLevelsRiseOnlyOnTheFrontier) {
  // With an argument the function sets the count, without one it reads it. Winning level 2 with
  // the count at 2 raises it to 3; winning level 1 afterwards is behind the frontier and leaves 3.
  race::UnlockedLevels(2);
  race::AdvanceUnlocked(2);
  EXPECT_EQ(race::UnlockedLevels(), 3);
  race::AdvanceUnlocked(1);
  EXPECT_EQ(race::UnlockedLevels(), 3);
  EXPECT_EQ(KeyValueStore::Current().GetInt(SavedKeys::Level("Race")), 3);
}

TEST_F(RaceRulesTest, LevelsPastTheLastTrackWrapAndGetHarder) {
  struct Case {
    // With three tracks the track is the remainder and the cycle the quotient: level 7 gives 7 % 3
    // = 1 and 7 / 3 = 2. Level 40 would give cycle 13, but the expected value is the ceiling
    // kMaxCycle.
    int level, track, cycle;
  } cases[] = {{0, 0, 0}, {2, 2, 0}, {3, 0, 1}, {7, 1, 2}, {40, 1, race::kMaxCycle}};
  for (const Case& c : cases) {
    EXPECT_EQ(race::TrackOf(c.level, 3), c.track) << c.level;
    EXPECT_EQ(race::CycleOf(c.level, 3), c.cycle) << c.level;
  }
  // A first argument of 0 halves the factor, so 0.8 becomes 0.4 and 1.2 becomes 0.6; with 1 a
  // factor of 1 stays whole.
  EXPECT_FLOAT_EQ(race::OpponentFactor(0, 0.8f), 0.4f);
  EXPECT_FLOAT_EQ(race::OpponentFactor(0, 1.2f), 0.6f);
  EXPECT_FLOAT_EQ(race::OpponentFactor(1, 1.f), 1.f);
  EXPECT_EQ(race::TrackOf(5, 0), 0) << "no tracks: no division by zero";
}

// A level with the player's car and one opponent on a straight, a finish line and a death zone.
class RaceLevelTest : public RaceRulesTest {
 protected:
  void SetUp() override {
    RaceRulesTest::SetUp();
    GameObject* ground = GameObject::Create("Ground");
    // One unit high and centred at y -0.5, the floor has its top face at y 0, just under the cars
    // placed at 0.5.
    PackagePrefabs::CreateBlock("Floor", Vector3(0, -0.5f, 100), Vector3(60, 1, 300),
                                ground->transform());
    mode = GameObject::Create("RaceMode")->AddComponent<RaceMode>();
    mode->enabled(false);  // the running mode (Inst) without a scene's level start
    for (Ref<Text>* label : {&mode->txt_Counter, &mode->txt_CurrentTime, &mode->txt_BestTime,
                             &mode->txt_Position, &mode->txt_Lap})
      *label = Ref<Text>(GameObject::Create("Label", mode->transform())->AddComponent<Text>());
    GameObject* levelObj = GameObject::Create("Track");
    level = levelObj->AddComponent<RaceLevel>();
    finish = GameObject::Create("FinishLine", levelObj->transform())->AddComponent<Finish>();
    finish->particles = Ref<GameObject>(GameObject::Create("Confetti", levelObj->transform()));
    // Hidden from the start, so finding it active later proves that the finish line switched it
    // on.
    finish->particles->SetActive(false);
    zone = GameObject::Create("DeathZone", levelObj->transform())->AddComponent<Finish>();
    zone->DeathZone = true;
    player = PackagePrefabs::CreateCar("Player", Vector3(0, 0.5f, 0));
    rival = PackagePrefabs::CreateCar("Rival", Vector3(4, 0.5f, 0));
    driver = rival->gameObject()->AddComponent<AIDriver>();
  }

  // The route must be in place before the level begins. Without one, a car crossing the line
  // finishes at once; with one, a crossing straight from the grid does not count.
  void Begin(std::vector<Vector3> route = {}) {
    if (!route.empty())
      level->waypoints = Ref<WaypointContainer>(PackagePrefabs::CreateRoute("Route", route));
    level->Begin(player, {driver});
  }

  // Plain pointers to objects of the current scene. Each SetUp fills them again, so a copy taken
  // before a rebuild must not be used after it.
  RaceMode* mode = nullptr;
  RaceLevel* level = nullptr;
  Finish* finish = nullptr;
  Finish* zone = nullptr;
  VehicleController* player = nullptr;
  VehicleController* rival = nullptr;
  AIDriver* driver = nullptr;
};

TEST_F(RaceLevelTest, FinishLineActsOnceOnTheFirstCarItAccepts) {
  struct Case {
    const char* name;
    bool deathZone;
    bool playerFirst;
    int result;
    bool celebration;
  } cases[] = {
      {"player over the line", false, true, 1, true},
      {"opponent over the line", false, false, -1, false},
      {"player into the death zone", true, true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A race is decided once and its trigger then switches off, so each case needs a freshly built
    // level. The trigger is picked after the rebuild because the old pointers are stale by then.
    TearDown();
    SetUp();
    Begin();
    Finish* trigger = c.deathZone ? zone : finish;
    trigger->CarEntered(c.playerFirst ? *player : *rival);
    EXPECT_EQ(level->Result, c.result);
    EXPECT_EQ(finish->particles->activeSelf(), c.celebration);
    EXPECT_FALSE(trigger->enabled()) << "the trigger switches off after acting";
    // The second car changes nothing.
    trigger->CarEntered(c.playerFirst ? *rival : *player);
    EXPECT_EQ(level->Result, c.result);
    if (!c.playerFirst && !c.deathZone) {
      EXPECT_FALSE(rival->canControl);
      EXPECT_FALSE(rival->engineRunning());
      EXPECT_GE(rival->brakeInput, 100.f);
    }
  }
}

TEST_F(RaceLevelTest, IgnoresCarsThatDoNotCount) {
  Begin({Vector3(0, 0, 100), Vector3(0, 0, 200)});
  // Crossing the line from the grid is not the end of the last lap.
  finish->CarEntered(*player);
  finish->CarEntered(*rival);
  // Opponents drive through death zones (they are put back on the route instead).
  zone->CarEntered(*rival);
  EXPECT_EQ(level->Result, 0);
  EXPECT_TRUE(finish->enabled());
  EXPECT_TRUE(zone->enabled());
}

TEST_F(RaceLevelTest, CountdownHoldsTheCarsUntilGo) {
  Begin();
  std::vector<std::string> shown;
  bool movedEarly = false;
  // At most 300 frames of 0.01 s, or 3 s, so a countdown that never ends fails the checks below
  // instead of hanging the test.
  for (int i = 0; i < 300 && level->phase() != RaceLevel::Phase::Racing; ++i) {
    const std::string& t = mode->txt_Counter->text();
    // The label is sampled each frame but stored only when it changes, which leaves one entry per
    // text.
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    if (t != "!! GO !!" && (player->canControl || rival->canControl)) movedEarly = true;
    Frames(1, 0.01);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "!! GO !!"}));
  EXPECT_FALSE(movedEarly);
  EXPECT_TRUE(player->canControl);
  EXPECT_TRUE(rival->canControl);
  EXPECT_FALSE(mode->txt_Counter->gameObject()->activeSelf()) << "the label goes after a second";
}

TEST_F(RaceLevelTest, CarsOffTheWorldOrOnTheirRoofGoBackOntoTheRoute) {
  Begin({Vector3(0, 0, 20), Vector3(0, 0, 60), Vector3(0, 0, 120)});
  Seconds(2.0);
  ASSERT_TRUE(player->canControl);
  struct Case {
    const char* name;
    Vector3 at;
    Quaternion rotation;
    // Seconds to run before checking: a fall is caught within 0.1 s, while a car on its roof is
    // given 2 s.
    double wait;
  } cases[] = {
      {"fallen below the track", Vector3(30, -20, 40), Quaternion::identity(), 0.1},
      {"on its roof", Vector3(0, 1.5f, 30), Quaternion::Euler(0, 0, 180), 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one level and its counter keeps growing, so each compares with the count
    // just before it.
    const int before = level->recoveries();
    player->rigidbody()->position(c.at);
    player->rigidbody()->rotation(c.rotation);
    Seconds(c.wait);
    EXPECT_GT(level->recoveries(), before);
    // An up.y above 0.9 allows a tilt of about 25 degrees, enough for a car still settling on its
    // wheels.
    EXPECT_GT(player->transform()->up().y, 0.9f);
    EXPECT_GT(player->transform()->position().y, -1.f);
  }
}

TEST_F(RaceLevelTest, ARaceNobodyFinishesEndsLost) {
  level->timeLimit = 3.f;
  Begin({Vector3(0, 0, 500), Vector3(0, 0, 900)});
  // Long enough for the countdown and the 3 s limit together, while waypoints at z 500 and 900
  // stay out of reach.
  Seconds(8.0);
  EXPECT_EQ(level->Result, -1);
  EXPECT_FALSE(player->canControl);
}

}  // namespace
}  // namespace sc
