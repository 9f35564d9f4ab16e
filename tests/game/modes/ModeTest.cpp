// The mode base on a small level: a menu with the success and failure screens, a HUD with its
// score labels and bar, and a mode that counts its target reactions.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Core.h"
#include "game/core/Menu.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Fail.h"
#include "game/modes/Mode.h"
#include "game/modes/Success.h"
#include "game/ui/HUD.h"
#include "game/ui/Panel.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Plays small levels through the mode base and checks how they start, score, end and pay. Build
// saves the level number, wires the menu, its two end screens and the HUD, adds the mode and runs
// one frame, in which the mode starts. Tests then report scores, deaths or completions and run
// frames or seconds, since the end screens and their log entries arrive later. Rebuild gives a
// loop a new scene and store but keeps the same recording sink, cleared. LevelMode counts its
// target reactions, so a target reported twice shows up as 2.
class LevelMode : public Mode {
  SC_OBJECT(LevelMode, Mode)
  ID id() const override { return ID::Career; }
  void ScoreComplete() override {
    Mode::ScoreComplete();
    ++targetReached;
  }
  int targetReached = 0;
};

template <class T>
T* Add(const char* name, Transform* parent = nullptr) {
  return GameObject::Create(name, parent)->AddComponent<T>();
}

// A missing field or one of the other type gives "?", so the comparison fails with a readable
// value instead of throwing. The function hides the label class of the same name in this
// namespace, which is why Build writes sc::Text.
std::string Text(const std::variant<std::string, int64_t>* value) {
  return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "?";
}
// -1 marks a missing or non-numeric field; the levels and scores expected here are never negative.
int64_t Number(const std::variant<std::string, int64_t>* value) {
  return value && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : -1;
}

class ModeTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    auto sink = std::make_unique<RecordingAnalytics>();
    // The raw pointer is taken before the sink is moved away and is good only while Analytics
    // holds it, so until TearDown.
    analytics = sink.get();
    Analytics::SetCurrent(std::move(sink));
    Mode::current = Mode::ID::Career;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Analytics::SetCurrent(nullptr);
    KeyValueStore::SetCurrent(nullptr);
    // The success screen stops the clock and the scale is global, so it is put back for the next
    // test.
    Time::timeScale(1.f);
  }

  // The level's scene; the mode starts with the next frame.
  void Build(int level, bool completeAtTarget = false) {
    // Saved before the mode exists, because the mode takes its level and target from the store
    // when it starts.
    KeyValueStore::Current().SetInt(SavedKeys::CurrentLevel(Mode::ID::Career), level);
    auto* menu = Add<Menu>("Menu");
    success = Add<Success>("Success", menu->transform());
    success->txtCoins = Add<sc::Text>("txtCoins", success->transform());
    success->txtDiamonds = Add<sc::Text>("txtDiamonds", success->transform());
    fail = Add<Fail>("Fail", menu->transform());
    for (Panel* p : {static_cast<Panel*>(success), static_cast<Panel*>(fail)}) {
      menu->panels.emplace_back(p);
      p->gameObject()->SetActive(false);
    }
    hud = Add<HUD>("HUD");
    hud->CurrentScore = Add<RichText>("CurrentScore", hud->transform());
    hud->RequiredScore = Add<RichText>("RequiredScore", hud->transform());
    hud->ScoreBar = Add<Slider>("ScoreBar", hud->transform());
    // With a maximum of 1 the bar holds the fraction of the target: 500 of 1000 reads 0.5.
    hud->ScoreBar->maxValue(1.f);
    mode = Add<LevelMode>("Career");
    mode->completeAtTarget = completeAtTarget;
    Frames(1);
  }

  // The old scene goes first; the pointers to its objects are stale until Build assigns new ones.
  // The store is new as well, so values a case needs, such as the unlocked level, must be set
  // after this call.
  void Rebuild(int level, bool completeAtTarget = false) {
    Engine::Reset();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    analytics->Clear();
    Build(level, completeAtTarget);
  }

  int BuildingScore() const { return Core::Inst()->Score_Building_Destroyed; }

  static Panel::ID Shown() {
    Panel* p = Panel::active();
    return p ? p->id() : Panel::ID::None;
  }

  RecordingAnalytics* analytics = nullptr;
  Success* success = nullptr;
  Fail* fail = nullptr;
  HUD* hud = nullptr;
  LevelMode* mode = nullptr;
};

TEST_F(ModeTest, LevelStartSetsTheTargetFromTheSavedLevelShowsItAndLogsIt) {
  // The targets rise by 500 a level from 1000: level 10 gives 1000 + 10 x 500 = 6000.
  struct Case {
    int level, target;
  } cases[] = {{0, 1000}, {1, 1500}, {10, 6000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Time::timeScale(0.f);
    Rebuild(c.level);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(mode->TargetScore, c.target);
    EXPECT_EQ(hud->RequiredScore->text(), std::to_string(c.target));
    EXPECT_EQ(hud->CurrentScore->text(), "0");
    EXPECT_EQ(hud->ScoreBar->value(), 0.f);
    ASSERT_EQ(analytics->Count("Level_Started"), 1);
    const AnalyticsEvent started = analytics->events().back();
    EXPECT_EQ(Text(started.Find("Mode")), "Career");
    EXPECT_EQ(Number(started.Find("Level")), c.level);
  }
}

TEST_F(ModeTest, ScoreReachesTheTargetOnceAndTheHudFollows) {
  Build(0);
  // 999 stops just short of the target; 1500 is past it, where the bar stays full at 1 and the
  // reaction is not repeated.
  struct Step {
    int score;
    int reached;
    float bar;
  } steps[] = {{500, 0, 0.5f}, {999, 0, 0.999f}, {1000, 1, 1.f}, {1500, 1, 1.f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.score);
    mode->Score(s.score);
    EXPECT_EQ(mode->targetReached, s.reached);
    EXPECT_EQ(mode->scoreCompleted, s.reached > 0);
    EXPECT_EQ(hud->CurrentScore->text(), std::to_string(s.score));
    EXPECT_NEAR(hud->ScoreBar->value(), s.bar, 1e-6f);
  }
  EXPECT_EQ(Shown(), Panel::ID::None) << "a mode without completeAtTarget plays on";
}

TEST_F(ModeTest, ScoringWorksWithoutAHud) {
  Build(0);
  Destroy(hud->gameObject());
  Frames(1);
  mode->BuildingDestroyed();
  EXPECT_EQ(mode->Score(), BuildingScore());
}

TEST_F(ModeTest, CompletionLogsTheLevelAndUnlocksOneMoreOnlyFromTheLastUnlocked) {
  // {2, 4, 4} replays an old level: 2 is not the last unlocked, so 4 stays. {3, 3, 4} finishes the
  // last one and opens the next.
  struct Case {
    int current, unlocked, after;
  } cases[] = {{0, 0, 1}, {3, 3, 4}, {2, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Rebuild(c.current);
    KeyValueStore::Current().SetInt(SavedKeys::UnlockedLevels(Mode::ID::Career), c.unlocked);
    mode->Score(700);
    mode->StartCoroutine(mode->Complete());
    EXPECT_EQ(analytics->Count("Level_Completed"), 0) << "a frame later";
    Frames(1);
    mode->StartCoroutine(mode->Complete());  // a second finish of the same level
    Frames(2);
    ASSERT_EQ(analytics->Count("Level_Completed"), 1);
    const AnalyticsEvent done = analytics->events().back();
    EXPECT_EQ(Text(done.Find("Mode")), "Career");
    EXPECT_EQ(Number(done.Find("Level")), c.current);
    EXPECT_EQ(Number(done.Find("Score")), 700);
    EXPECT_EQ(mode->_UnlockedLevels(), c.after);
    EXPECT_EQ(mode->_CurrentLevel(), c.current) << "next on the success screen moves it";
  }
}

// Two buildings that fall in the same frame both count, and the level they finish is won once:
// one completion, one success screen paying the final score.
TEST_F(ModeTest, TwoReportsCrossingTheTargetInOneFrameWinOnceAndPayOnce) {
  Build(0, true);
  // One building short of the target: were a building worth 50, 950 becomes 1000 and then 1050,
  // and the win pays 1050, though the target was met at 1000.
  const int before = 1000 - BuildingScore();
  mode->Score(before);
  mode->BuildingDestroyed();
  mode->BuildingDestroyed();
  const int final = before + 2 * BuildingScore();
  Frames(3);
  EXPECT_EQ(mode->targetReached, 1);
  EXPECT_EQ(analytics->Count("Level_Completed"), 1);
  ASSERT_EQ(Shown(), Panel::ID::Success);
  EXPECT_EQ(success->coins(), final);
  EXPECT_GE(success->diamonds(), 0);
  EXPECT_LE(success->diamonds(), 4);
  EXPECT_EQ(success->txtCoins->text(), std::to_string(final));
  EXPECT_EQ(Time::timeScale(), 0.f);

  const int coins = Core::Coins(), diamonds = Core::Diamonds(), d = success->diamonds();
  mode->BuildingDestroyed();  // rubble still falling on the frozen city
  Frames(2);
  EXPECT_EQ(Core::Coins(), coins) << "paid when the screen goes away";
  Panel::Open(Panel::ID::None);
  EXPECT_EQ(Core::Coins(), coins + final);
  EXPECT_EQ(Core::Diamonds(), diamonds + d);
  Panel::Open(Panel::ID::Success);
  Panel::Open(Panel::ID::None);
  EXPECT_EQ(Core::Coins(), coins + final) << "once";
}

TEST_F(ModeTest, DiamondsOfAWinRunFromZeroToFour) {
  std::set<int> seen;
  // The diamond count is drawn at random, so many seeds are needed to see all five values. Seeding
  // follows Rebuild so that nothing drawn while building shifts the sequence.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Rebuild(0, true);
    Random::InitState(seed);
    mode->Score(1000);
    Frames(2);
    ASSERT_EQ(Shown(), Panel::ID::Success);
    seen.insert(success->diamonds());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(ModeTest, DeathOpensTheFailScreenFourRealSecondsLaterEvenWhilePaused) {
  Build(2);
  Panel::Open(Panel::ID::Success);  // stands in for the gameplay screen
  Time::timeScale(0.f);
  mode->Failed();
  EXPECT_EQ(Shown(), Panel::ID::None) << "the controls go at once";
  mode->Failed();  // a second death of the player's character
  // 3.9 s and then 0.2 s bracket the four-second delay. The game clock was stopped beforehand, so
  // the wait has to run on real time.
  Seconds(3.9);
  EXPECT_EQ(Shown(), Panel::ID::None);
  EXPECT_EQ(analytics->Count("Level_Failed"), 0);
  Seconds(0.2);
  EXPECT_EQ(Shown(), Panel::ID::Fail);
  ASSERT_EQ(analytics->Count("Level_Failed"), 1);
  const AnalyticsEvent failed = analytics->events().back();
  EXPECT_EQ(Text(failed.Find("Mode")), "Career");
  EXPECT_EQ(Number(failed.Find("Level")), 2);
  // Long enough for a countdown started by the second Failed to run out and log, had it been
  // accepted.
  Seconds(5);
  EXPECT_EQ(analytics->Count("Level_Failed"), 1);
}

// The failure screen is on its way while the last reports still arrive, or the player dies on
// the frozen city behind the success screen: either way the level keeps its first end.
TEST_F(ModeTest, ALevelEndsOnce) {
  for (bool dieFirst : {true, false}) {
    SCOPED_TRACE(dieFirst ? "death, then the target" : "win, then a death");
    Rebuild(0, true);
    if (dieFirst) mode->Failed();
    mode->Score(1000);
    // Two frames let a win open its screen before the death comes; after a death they must bring
    // nothing.
    Frames(2);
    if (!dieFirst) mode->Failed();
    Seconds(4.1);
    EXPECT_EQ(Shown(), dieFirst ? Panel::ID::Fail : Panel::ID::Success);
    EXPECT_EQ(analytics->Count("Level_Completed"), dieFirst ? 0 : 1);
    EXPECT_EQ(analytics->Count("Level_Failed"), dieFirst ? 1 : 0);
  }
}

// A level whose own sequence (a boss fight) calls in the completion: a death before it keeps
// the level lost, a death after it changes nothing.
TEST_F(ModeTest, ACompletionCalledInEndsTheLevelOnceToo) {
  for (bool dieFirst : {true, false}) {
    SCOPED_TRACE(dieFirst ? "death, then the completion" : "completion, then a death");
    // Built without completeAtTarget, so the level ends only through the coroutine started here or
    // through Failed.
    Rebuild(0);
    if (dieFirst) mode->Failed();
    mode->StartCoroutine(mode->Complete());
    Frames(2);
    // Show returns null for a level already lost; the result is kept here and compared after the
    // wait.
    const bool shown = Success::Show(mode->Score(), 1) != nullptr;
    if (!dieFirst) mode->Failed();
    Seconds(4.1);
    EXPECT_EQ(shown, !dieFirst);
    EXPECT_EQ(Shown(), dieFirst ? Panel::ID::Fail : Panel::ID::Success);
    EXPECT_EQ(analytics->Count("Level_Completed"), dieFirst ? 0 : 1);
    EXPECT_EQ(analytics->Count("Level_Failed"), dieFirst ? 1 : 0);
  }
}

TEST_F(ModeTest, CareerAndRaceAreOpenAndOtherModesOnlyOnceBought) {
  struct Case {
    Mode::ID id;
    bool fresh;
  } cases[] = {{Mode::ID::None, false},
               {Mode::ID::Career, true},
               {Mode::ID::Race, true},
               {Mode::ID::Freeplay, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(Mode::isUnlocked(c.id), c.fresh);
    // With nothing stored Career and Race count as open, but a stored 2 closes even them until
    // Unlocked replaces it.
    KeyValueStore::Current().SetInt(SavedKeys::ModeUnlocked(c.id), 2);
    EXPECT_FALSE(Mode::isUnlocked(c.id)) << "open exactly when the stored value is 1";
    Mode::Unlocked(c.id);
    EXPECT_TRUE(Mode::isUnlocked(c.id));
  }
}

}  // namespace
}  // namespace sc
