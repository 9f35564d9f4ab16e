// The Career's end of a level: the boss schedule, the boss fight with its minions and reward,
// the victory sequence of a level without its own boss, and the completion that runs once
// whatever reports arrive. Real bosses from the content on a flat navigation mesh.
#include <gtest/gtest.h>

#include <memory>

#include "content/bosses/Bosses.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "engine/packages/Prefabs.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Button.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossAlert.h"
#include "game/bosses/Cutscene.h"
#include "game/combat/DamageManager.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/modes/Career.h"
#include "game/modes/Success.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Plays whole Career levels on a 300 by 300 ground and checks how each one ends. SetUp puts an
// in-memory store and a recording analytics service in place, and StartCareer then brings up a
// level with the catalogue's bosses. A test drives the level through the score, damage or death
// reports, and RunUntil steps frames until a boss stage or the completion shows. Level_Completed
// events are the measure of "once": the tests that check it run 60 more frames after the first, so
// a late second one would be counted.
class CareerBossTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    auto analytics = std::make_unique<RecordingAnalytics>();
    // The pointer is taken before ownership moves to Analytics, because the unique_ptr is empty
    // afterwards. It is only borrowed, so read it no later than TearDown, which replaces the
    // service.
    analytics_ = analytics.get();
    Analytics::SetCurrent(std::move(analytics));
    ASSERT_NE(Core::Inst(), nullptr);
    content::RegisterPlayerTemplates();
    PackagePrefabs::CreateBlock("Ground", Vector3(0, -0.5f, 0), Vector3(300, 1, 300));
    NavMeshBuildSource ground;
    // Same centre and size as the Ground block, so the walkable mesh and the ground coincide. A
    // height of 1 centred at -0.5 puts the top at y = 0.
    NavMeshSourceTag::AppendBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(300, 1, 300),
                                ground.triangles);
    NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    ASSERT_TRUE(NavMesh::Build(settings, {ground}));
  }
  void TearDown() override {
    // The world goes first, while the store and the analytics are still set for whatever its
    // teardown calls. The time scale is put back last, so a slowed or frozen level cannot change
    // the frame times of the next test.
    EngineFixture::TearDown();
    Analytics::SetCurrent(nullptr);
    KeyValueStore::SetCurrent(nullptr);
    Time::timeScale(1.f);
  }

  // The Career at `level` with the catalogue's bosses, started (the player is spawned).
  Career* StartCareer(int level) {
    // Set before the Career exists, since its target follows from the level: level 2 gives 2000.
    Career::CurrentLevel(level);
    GameObject* go = GameObject::Create("Career");
    // Kept inactive until the boss list is filled, so the Career starts with every boss already in
    // it.
    go->SetActive(false);
    auto* career = go->AddComponent<Career>();
    for (Boss* boss : content::BuildBosses()) career->bosses.emplace_back(boss);
    go->SetActive(true);
    Frames(2);
    return career;
  }

  // Gives null for an unknown title and skips emptied references, so check the result before using
  // it.
  Boss* BossNamed(Career* career, const std::string& name) {
    for (const Ref<Boss>& b : career->bosses)
      if (b && b->title == name) return b.get();
    return nullptr;
  }

  // Game seconds until `done` holds (false when `limit` passed first).
  static bool RunUntil(const std::function<bool()>& done, double limit) {
    // One frame is 0.02 s, so a limit of 5 allows about 250 frames. The condition is tested before
    // each step, which means one that already holds costs no frame, and once more after the last
    // step.
    for (double t = 0; t < limit; t += 0.02) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  int Completions() const { return analytics_->Count("Level_Completed"); }

  RecordingAnalytics* analytics_ = nullptr;
};

// The choice goes by list order: the first boss whose SpawnAfterLevel is at least the level. With
// 2, 5 and 9, level 2 still calls the first boss, level 3 moves on to the second, and level 10 is
// past them all and gives null.
TEST_F(CareerBossTest, TheScheduleCallsTheFirstBossWhoseLevelIsNotBehind) {
  std::vector<Ref<Boss>> bosses;
  for (int after : {2, 5, 9}) {
    GameObject* go = GameObject::Create("Boss");
    // Inactive, so these bosses serve as plain schedule data and do not start to act.
    go->SetActive(false);
    go->AddComponent<Boss>()->SpawnAfterLevel = after;
    bosses.emplace_back(go->GetComponent<Boss>());
  }
  // Indexed by level from 0 to 10; -1 means that no boss is due.
  const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, -1};
  for (int level = 0; level <= 10; ++level) {
    Boss* called = Career::Scheduled(bosses, level);
    const int index = expected[level];
    EXPECT_EQ(called, index < 0 ? nullptr : bosses[static_cast<size_t>(index)].get()) << level;
  }
  // The target is 1000 plus 500 for each level, so level 10 gives 1000 + 5000 = 6000.
  EXPECT_EQ(Career::Target(0), 1000);
  EXPECT_EQ(Career::Target(1), 1500);
  EXPECT_EQ(Career::Target(10), 6000);
}

TEST_F(CareerBossTest, TheCatalogueSchedulesThreeOrMoreBossesOneAfterLevelTwo) {
  const Core* core = Core::Inst();
  ASSERT_GE(core->bosses.size(), 3u);
  EXPECT_EQ(core->bosses[0].SpawnAfterLevel, 2);
  // The order must be strictly rising because the schedule takes the first match. With 5 followed
  // by 3, levels up to 5 would call the first boss and level 6 neither, so the second would never
  // come.
  for (size_t i = 1; i < core->bosses.size(); ++i)
    EXPECT_GT(core->bosses[i].SpawnAfterLevel, core->bosses[i - 1].SpawnAfterLevel);
  for (const BossSchedule& b : core->bosses) {
    // The schedule and the looks are joined by name alone, so renaming a boss on one side only
    // ends in a null here.
    const content::BossLook* look = content::FindBossLook(b.name.c_str());
    ASSERT_NE(look, nullptr) << b.name;
    EXPECT_GT(look->scale, 1.2f) << "larger than the player's bodies";
  }
  EXPECT_EQ(core->FreeplayCost, 10000);
}

TEST_F(CareerBossTest, TheAlertNamesTheArrivalTheRewardOrTheLevelsStillToGo) {
  GameObject* go = GameObject::Create("Boss");
  go->SetActive(false);
  Boss* boss = go->AddComponent<Boss>();
  boss->SpawnAfterLevel = 5;
  GameObject* orb = GameObject::Create("Orb", go->transform());
  // No title is set on this boss, yet the alert says ThrowMaster: the name is built from the type
  // of its power.
  boss->power = orb->AddComponent<Power>();
  boss->power->powerType = Power::Type::Throw;
  struct Case {
    int level;
    bool alive;
    const char* title;
    const char* desc;
  };
  // At the boss's own level the alive flag chooses between arrival and reward. Before it, the
  // difference is announced: 5 - 4 = 1 takes the singular "Level", 5 - 2 = 3 the plural.
  const Case cases[] = {
      {5, true, "ThrowMaster has arrived !", "Kill him to get his power"},
      {5, false, "Wow", "You have gained a new power"},
      {4, true, "ThrowMaster has been alerted !", "He will be arriving after 1 Level"},
      {2, true, "ThrowMaster has been alerted !", "He will be arriving after 3 Levels"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BossAlert::TitleFor(*boss, c.level, c.alive), c.title) << c.level;
    EXPECT_EQ(BossAlert::DescFor(*boss, c.level, c.alive), c.desc) << c.level;
  }
}

TEST_F(CareerBossTest, AtItsLevelTheBossEntersFightsSummonsAndItsDeathUnlocksAndCompletes) {
  // Starts at the level being played, so that the 3 expected at the end can only come from this
  // win.
  Career::UnlockedLevels(2);
  Career* career = StartCareer(2);
  EXPECT_EQ(career->TargetScore, 2000);
  Boss* boss = BossNamed(career, "Brute");
  ASSERT_NE(boss, nullptr);
  // Exactly the target, which shows that reaching it is enough and it need not be passed.
  career->Score(2000);
  Frames(1);
  EXPECT_TRUE(career->targetReached());
  EXPECT_EQ(career->calledBoss(), boss);

  ASSERT_TRUE(RunUntil([&] { return boss->stage() == Boss::Stage::Entry; }, 5));
  EXPECT_TRUE(boss->entry->playing());
  ASSERT_TRUE(RunUntil([&] { return boss->stage() == Boss::Stage::Fighting; }, 5));
  EXPECT_EQ(Boss::Fighting(), boss);
  ASSERT_TRUE(RunUntil([&] { return boss->juniorsOut() == 2; }, 20))
      << "two minions while the player is out of reach";
  // Two more seconds with the player still out of reach, time in which a third minion could appear
  // if the limit did not hold.
  Frames(100);
  EXPECT_LE(boss->juniorsOut(), 2) << "never more than two";
  // Still locked before the kill, so the unlock seen later is the work of the boss's death.
  EXPECT_FALSE(Power::isUnlocked(Power::Type::Kick));

  // Far more than the boss's health, so one blow ends the fight through the same damage path as a
  // real strike.
  boss->GetComponent<DamageManager>()->ApplyDamage(1e6f);
  ASSERT_TRUE(RunUntil([&] { return boss->stage() == Boss::Stage::Dying; }, 1));
  Frames(2);
  EXPECT_EQ(boss->juniorsAlive(), 0) << "minions taken back and the pool emptied";
  EXPECT_EQ(boss->agent.get(), nullptr);
  // The steps of the death come in order: the stage changes first, then the minions and the agent
  // go, then the power is unlocked, and the level completes after that. Each wait has its own
  // limit, so a failure shows which step stalled.
  ASSERT_TRUE(RunUntil([&] { return Power::isUnlocked(Power::Type::Kick); }, 5));
  ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 15));
  Frames(60);
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(Career::UnlockedLevels(), 3);
  EXPECT_EQ(Career::CurrentLevel(), 2) << "the level moves on only by next";
}

TEST_F(CareerBossTest, ABossKilledDuringItsEntryDiesAfterTheCutsceneAndTheLevelEndsOnce) {
  Career* career = StartCareer(2);
  Boss* boss = BossNamed(career, "Brute");
  career->Score(2500);
  ASSERT_TRUE(RunUntil([&] { return boss->stage() == Boss::Stage::Entry; }, 5));
  // Well inside the entry, so the death arrives while the cutscene is still playing.
  Frames(10);
  boss->GetComponent<DamageManager>()->ApplyDamage(1e6f);
  boss->onDead();  // a second report of the same death
  Frames(5);
  EXPECT_EQ(boss->stage(), Boss::Stage::Entry) << "held until the entry has played";
  // Waits for the entry to end rather than for Dying. The stage is tested every frame, so a short
  // spell of Fighting in between would be caught by the next check instead of being waited
  // through.
  ASSERT_TRUE(RunUntil([&] { return boss->stage() != Boss::Stage::Entry; }, 5));
  EXPECT_EQ(boss->stage(), Boss::Stage::Dying) << "no fight";
  EXPECT_EQ(Boss::Fighting(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 15));
  Frames(60);
  EXPECT_EQ(Completions(), 1);
  EXPECT_TRUE(Power::isUnlocked(Power::Type::Kick));
}

TEST_F(CareerBossTest, ADeathReportedTwiceRunsOneDeathSequence) {
  Career* career = StartCareer(2);
  Boss* boss = BossNamed(career, "Brute");
  career->Score(2000);
  ASSERT_TRUE(RunUntil([&] { return boss->stage() == Boss::Stage::Fighting; }, 10));
  // Capture begins once the fight is on, so only lines from the death onwards are counted.
  LogCapture log;
  // Three reports of one death: two direct calls a frame apart, then lethal damage on a boss that
  // is already dying.
  boss->onDead();
  Frames(1);
  boss->onDead();
  boss->GetComponent<DamageManager>()->ApplyDamage(1e6f);
  ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 15));
  Frames(60);
  int defeated = 0;
  for (const LogLine& line : log.lines())
    defeated += line.text.find("Brute defeated") != std::string::npos ? 1 : 0;
  EXPECT_EQ(defeated, 1);
  EXPECT_EQ(Completions(), 1);
}

TEST_F(CareerBossTest, AMinionsDeathCountsOnceAndTheMinionIsRecycled) {
  Career* career = StartCareer(2);
  Boss* boss = BossNamed(career, "Brute");
  career->Score(2000);
  ASSERT_TRUE(RunUntil([&] { return boss->juniorsOut() >= 1; }, 20));
  Junior* junior = nullptr;
  // Minions are roots of the scene, and the pooled ones are inactive, so the active test finds one
  // that is out. With two out, the last in the list is taken.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (auto* j = root->GetComponent<Junior>(); j && root->activeSelf()) junior = j;
  ASSERT_NE(junior, nullptr);
  // Both values are read just before the reports and no frame runs in between, so the differences
  // below come from the two calls alone.
  const int before = boss->activeJuniors;
  const int score = career->Score();
  junior->OnDead();
  junior->OnDead();
  EXPECT_EQ(boss->activeJuniors, before - 1);
  // One minion is worth 20 points, and the second report adds nothing.
  EXPECT_EQ(career->Score(), score + 20);
  EXPECT_FALSE(junior->gameObject()->activeSelf()) << "back in the boss's pool, hidden";
  // Unlike activeJuniors, this count includes minions resting in the pool.
  EXPECT_GE(boss->juniorsAlive(), 1) << "kept for the next summon, not destroyed";
}

TEST_F(CareerBossTest, BeforeItsLevelTheBossOnlyAnnouncesItselfAndTwoReportsCompleteOnce) {
  Career* career = StartCareer(0);
  Boss* boss = BossNamed(career, "Brute");
  // Just short of level 0's target of 1000, so it is the first building report that carries the
  // score over.
  career->Score(900);
  Frames(1);
  // Two destruction reports in one frame, both over the target.
  career->BuildingDestroyed();
  career->BuildingDestroyed();
  Frames(1);
  EXPECT_TRUE(career->targetReached());
  ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 10));
  // A direct call after the completion is one more way to end the level, and it must not complete
  // it again.
  career->Finish();
  Frames(60);
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(boss->stage(), Boss::Stage::Waiting) << "a later boss never shows";
  EXPECT_FALSE(boss->gameObject()->activeSelf());
  EXPECT_EQ(Career::UnlockedLevels(), 1);
}

TEST_F(CareerBossTest, PastTheLastScheduledBossTheTargetStillEndsTheLevel) {
  // Beyond every SpawnAfterLevel in the catalogue, so no boss is called. The target keeps growing
  // by the same rule: 1000 + 40 * 500 = 21000.
  Career* career = StartCareer(40);
  EXPECT_EQ(career->TargetScore, 21000);
  career->Score(21000);
  ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 5));
  EXPECT_EQ(career->calledBoss(), nullptr);
  for (const Ref<Boss>& boss : career->bosses) EXPECT_FALSE(boss->gameObject()->activeSelf());
}

TEST_F(CareerBossTest, TheFirstWinOnAFreshSaveLeadsNextIntoTheUpgradeWalkthrough) {
  // The first pass has the walkthrough still to do, the second has it behind the player.
  for (bool walkthroughDone : {false, true}) {
    SCOPED_TRACE(walkthroughDone);
    Core::UpgradeWalkthrough(walkthroughDone);
    Career::CurrentLevel(0);
    GameObject* menuGo = GameObject::Create("Menu");
    auto* menu = menuGo->AddComponent<Menu>();
    GameObject* panelGo = GameObject::Create("Success", menuGo->transform());
    // Hidden while its buttons are wired and the level is played; winning is what must bring it up
    // as the active panel.
    panelGo->SetActive(false);
    auto* success = panelGo->AddComponent<Success>();
    auto button = [&](const char* name) {
      return GameObject::Create(name, panelGo->transform())->AddComponent<Button>();
    };
    success->btn_Next = button("btn_Next");
    success->btn_Home = button("btn_Home");
    success->btn_Restart = button("btn_Restart");
    menu->panels.emplace_back(success);
    Career* career = StartCareer(0);
    career->Score(1000);
    ASSERT_TRUE(RunUntil([&] { return Completions() > 0; }, 10));
    Frames(2);
    ASSERT_EQ(Panel::active(), success);
    EXPECT_EQ(success->coins(), 1000);
    // While the walkthrough is pending, Home and Restart are blocked, which leaves Next as the way
    // on.
    EXPECT_EQ(success->btn_Home->interactable(), walkthroughDone);
    EXPECT_EQ(success->btn_Restart->interactable(), walkthroughDone);
    if (!walkthroughDone) {
      // A single listener matters because each one would run on a tap; here one tap moves the
      // level from 0 to 1.
      EXPECT_EQ(success->btn_Next->onClick.listenerCount(), 1);
      success->btn_Next->onClick.Invoke();
      EXPECT_EQ(Career::CurrentLevel(), 1);
      ASSERT_EQ(Loading::parameters().size(), 1u);
      EXPECT_EQ(Loading::parameters()[0].intValue, static_cast<int>(Panel::ID::PlayerAssembly));
      EXPECT_EQ(Loading::parameters()[0].stringValue, "Upgrade");
    }
    // Takes the first pass's world away, then rebuilds what SetUp had provided. The recorder has
    // to be cleared too: its old completion would satisfy the second pass's wait before that level
    // had been won.
    Engine::Reset();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    analytics_->Clear();
    content::RegisterPlayerTemplates();
    PackagePrefabs::CreateBlock("Ground", Vector3(0, -0.5f, 0), Vector3(300, 1, 300));
  }
}

}  // namespace
}  // namespace sc
