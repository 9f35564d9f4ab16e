/*
 * Checks how Core stores progress, builds its catalogue and starts up, with each outside service
 * replaced by one the test controls. Progress tests go through Core on one side and the raw store
 * on the other, so a wrong key or default shows up as a mismatch. Catalogue tests point the global
 * catalogue folder at a temporary one, load, and put the old folder back before judging the
 * result. Start-up tests queue a job, run one frame, then remove the analytics sink so that the
 * outcome is final. The store, queue, sink and application handle are process-wide, so the
 * fixtures reset them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonAsset.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/MainThreadQueue.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/InfoBar.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

// A fresh installation: an empty store per test.
class CoreTest : public test::EngineFixture {
 protected:
  // The raw pointer has to be taken before the move, because the unique_ptr is empty once
  // ownership has passed to KeyValueStore.
  void SetUp() override {
    EngineFixture::SetUp();
    auto fresh = std::make_unique<MemoryStore>();
    store = fresh.get();
    KeyValueStore::SetCurrent(std::move(fresh));
  }
  // Teardown runs in the reverse order of SetUp. The store pointer must not be used after the
  // current store has been replaced here.
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  // Non-owning view of the installed store. Tests use it to look at keys and values without going
  // through Core.
  MemoryStore* store = nullptr;
};

TEST_F(CoreTest, FreshInstallationReadsTheDefaultsWithoutWriting) {
  EXPECT_EQ(Core::Coins(), 50000);
  EXPECT_EQ(Core::Diamonds(), 1000);
  EXPECT_EQ(Core::CurrentPack(), 0);
  // The default depends on the index: with nothing stored, pack 0 is open and the packs tried next
  // are locked.
  EXPECT_TRUE(Core::isPackUnlocked(0));
  for (int pack : {1, 2, 9}) EXPECT_FALSE(Core::isPackUnlocked(pack)) << pack;
  EXPECT_FALSE(Core::AssemblyWalkthrough());
  EXPECT_FALSE(Core::UpgradeWalkthrough());
  EXPECT_EQ(store->size(), 0u) << "reading a default must not store it";
}

// Each case stores a value under the exact key and reads it back through Core, so a misspelt
// key reads the default instead.
TEST_F(CoreTest, ReadsTheExactKeys) {
  // One row: the raw value to store, the Core getter to call and what it must return. The last two
  // numbers differ where Core interprets the value instead of passing it on.
  struct Case {
    const char* key;
    int stored;
    std::function<int()> read;
    int expected;
  };
  // The flag rows pin down that only a stored 1 reads as true: Pack_4 holding 2 is still locked,
  // and UpgradeWalkthrough is false for both 2 and -1. The Pack_0 row shows that a stored 0
  // overrides the open-by-default rule.
  const std::vector<Case> cases = {
      {"CoinsEarned", 7, [] { return Core::Coins(); }, 7},
      {"DiamondsEarned", 3, [] { return Core::Diamonds(); }, 3},
      {"Current_Pack", 2, [] { return Core::CurrentPack(); }, 2},
      {"Pack_0", 0, [] { return int(Core::isPackUnlocked(0)); }, 0},
      {"Pack_3", 1, [] { return int(Core::isPackUnlocked(3)); }, 1},
      {"Pack_4", 2, [] { return int(Core::isPackUnlocked(4)); }, 0},
      {"AssemblyWalkthrough", 1, [] { return int(Core::AssemblyWalkthrough()); }, 1},
      {"AssemblyWalkthrough", 2, [] { return int(Core::AssemblyWalkthrough()); }, 0},
      {"UpgradeWalkthrough", 1, [] { return int(Core::UpgradeWalkthrough()); }, 1},
      {"UpgradeWalkthrough", 2, [] { return int(Core::UpgradeWalkthrough()); }, 0},
      {"UpgradeWalkthrough", -1, [] { return int(Core::UpgradeWalkthrough()); }, 0},
  };
  for (const Case& c : cases) {
    // Rows may share a key, so each value must be read back before the next row overwrites it.
    store->SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
  }
}

// Each read passes a fallback that differs from the expected value, so a key that was never
// written fails the comparison.
TEST_F(CoreTest, WritesTheExactKeys) {
  Core::Coins(-25);  // no clamping: spending code checks the balance itself
  Core::Diamonds(12);
  Core::CurrentPack(5);
  Core::UnlockPack(5);
  Core::AssemblyWalkthrough(true);
  Core::UpgradeWalkthrough(true);
  Core::UpgradeWalkthrough(false);
  EXPECT_EQ(store->GetInt("CoinsEarned", 0), -25);
  EXPECT_EQ(store->GetInt("DiamondsEarned", 0), 12);
  EXPECT_EQ(store->GetInt("Current_Pack", 0), 5);
  EXPECT_EQ(store->GetInt("Pack_5", 0), 1);
  EXPECT_EQ(store->GetInt("AssemblyWalkthrough", 0), 1);
  // The expected value is 0 here, so the fallback is 9: a missing key would give 9 and fail.
  EXPECT_EQ(store->GetInt("UpgradeWalkthrough", 9), 0);
  // Seven writes leave six entries, because both UpgradeWalkthrough calls go to one key. A seventh
  // entry would mean a setter wrote something extra.
  EXPECT_EQ(store->size(), 6u);
}

// An information bar whose Coins and Diamonds buttons each hold a rich-text label.
InfoBar* MakeInfoBar() {
  // The component is added before its buttons exist, so Coins and Diamonds are filled in
  // afterwards. Callers must let a frame pass before they read the labels.
  GameObject* bar = GameObject::Create("InfoBar");
  InfoBar* info = bar->AddComponent<InfoBar>();
  // Looping over the addresses of the two members lets one body build both buttons and assign each
  // through its slot.
  for (Ref<Button>* slot : {&info->Coins, &info->Diamonds}) {
    GameObject* button = GameObject::Create("Button", bar->transform());
    *slot = button->AddComponent<Button>();
    GameObject::Create("Label", button->transform())->AddComponent<RichText>();
  }
  return info;
}

// The button must be alive and have a RichText somewhere below it, since the result of the lookup
// is used directly.
std::string Shown(const Ref<Button>& button) {
  return button->GetComponentInChildren<RichText>(true)->text();
}

TEST_F(CoreTest, CurrencyWritersRefreshTheInformationBarOnlyWhenItExists) {
  // Capturing starts before the first write, so the error count at the end covers writes before,
  // during and after the bar's lifetime.
  LogCapture log;
  Core::Coins(10);  // no bar yet: stored, nothing else
  EXPECT_EQ(Core::Coins(), 10);

  InfoBar* bar = MakeInfoBar();
  ASSERT_EQ(InfoBar::Inst(), bar);
  Frames(1);  // the bar shows the balances before its first frame
  EXPECT_EQ(Shown(bar->Coins), "10");
  // Diamonds were not written yet, so the label shows the default of 1000, whereas Coins shows the
  // 10 stored before the bar existed.
  EXPECT_EQ(Shown(bar->Diamonds), "1000");

  Core::Coins(1234);
  EXPECT_EQ(Shown(bar->Coins), "1234") << "the bar must refresh at once, not next frame";
  Core::Diamonds(7);
  EXPECT_EQ(Shown(bar->Diamonds), "7");

  // From here on bar dangles. The writes that follow must notice that the instance is gone and
  // still store their values.
  DestroyImmediate(bar->gameObject());
  EXPECT_EQ(InfoBar::Inst(), nullptr);
  Core::Coins(99);
  Core::Diamonds(98);
  EXPECT_EQ(Core::Coins(), 99);
  EXPECT_EQ(Core::Diamonds(), 98);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CoreTest, LoadControllerInstantiatesTheCurrentPacksTemplate) {
  // The number at the end of the path is the pack index, so only a current pack of 2 leads
  // LoadController to this template.
  Resources::RegisterTemplate("Player/Controllers/2", [] {
    GameObject* root = GameObject::Create("Pack2Controller");
    root->AddComponent<PlayerController>();
    return root;
  });
  Core::CurrentPack(2);
  Core::LoadController();

  PlayerController* inst = PlayerController::Inst();
  ASSERT_NE(inst, nullptr);
  EXPECT_NE(inst, Resources::Load<PlayerController>("Player/Controllers/2"))
      << "Inst must be a playing copy, not the template";
  // Being in the active scene is the second sign of a real instance, next to having a different
  // address from the template.
  EXPECT_EQ(inst->gameObject()->scene(), &SceneManager::GetActiveScene());
}

TEST_F(CoreTest, LoadControllerWithoutATemplateLogsAndCreatesNothing) {
  // No template is registered for pack 7. The path expected in the log shows that the lookup used
  // the current pack and did not fall back to another one.
  Core::CurrentPack(7);
  LogCapture log;
  Core::LoadController();
  EXPECT_EQ(PlayerController::Inst(), nullptr);
  EXPECT_TRUE(log.Contains("Player/Controllers/7"));
}

TEST_F(CoreTest, CatalogueLoadsOnFirstUseAndFollowsTheRobotPricingRule) {
  Core* core = Core::Inst();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(Core::Inst(), core) << "loaded once";
  EXPECT_GT(core->Score_Building_Destroyed, 0);
  ASSERT_GE(core->robots.size(), 2u);

  using Type = Robot::Part::Type;
  // Parts are addressed by position, so each robot must list all four types in exactly this order.
  const std::vector<Type> order = {Type::Head, Type::Torso, Type::Arms, Type::Legs};
  const Robot& first = core->robots[0];
  for (size_t r = 0; r < core->robots.size(); ++r) {
    const Robot& robot = core->robots[r];
    ASSERT_EQ(robot.parts.size(), order.size()) << "robot " << r;
    // Robot 0 is free, then the price doubles: 2500, 5000, 10000. The r == 0 case must be split
    // off because r is unsigned and r - 1 would wrap round to a huge shift count.
    const int price = r == 0 ? 0 : 2500 * (1 << (r - 1));
    for (size_t p = 0; p < order.size(); ++p) {
      const Robot::Part& part = robot.parts[p];
      SCOPED_TRACE("robot " + std::to_string(r) + " part " + std::to_string(p));
      EXPECT_EQ(part.type, order[p]);
      EXPECT_EQ(part.price, price);
      EXPECT_EQ(part.currency, r == 0 ? Currency::None : Currency::Coins);
      // With fewer than two levels the upgrade price formula below would never be exercised.
      ASSERT_GE(part.upgrades.size(), 2u);
      for (size_t u = 0; u < part.upgrades.size(); ++u) {
        const Robot::Part::Upgrade& level = part.upgrades[u];
        // Level 0 comes with the part; each later level doubles, starting from the part price plus
        // 500. For robot 2, at 5000, levels 1 and 2 cost 5500 and 11000; for the free robot 0 they
        // cost 500 and 1000.
        EXPECT_EQ(level.price, u == 0 ? 0 : (price + 500) * (1 << (u - 1))) << "level " << u;
        EXPECT_EQ(level.currency, u == 0 ? Currency::None : Currency::Coins) << "level " << u;
        // Robot r, level u: robot 0's level-0 numbers times 1.1, r + u times, in floats.
        const std::vector<float>& base = first.parts[p].upgrades[0].values;
        ASSERT_EQ(level.values.size(), base.size());
        for (size_t i = 0; i < base.size(); ++i) {
          // Multiplying step by step repeats the rounding of each float step, which a single power
          // would not. A base of 10 becomes about 12.1 for robot 1 at level 1, since r + u is 2.
          float expected = base[i];
          for (size_t k = 0; k < r + u; ++k) expected *= 1.1f;
          EXPECT_FLOAT_EQ(level.values[i], expected) << "level " << u << " value " << i;
        }
      }
    }
  }
}

TEST_F(CoreTest, BadCatalogueFileIsReportedWithItsLine) {
  test::TempDir folder;
  folder.Write("Core.json", "{\n  \"Score_Enemy_Killed\": \"many\"\n}\n");
  // The catalogue folder is global, so the old one is kept to let the last check, and later tests,
  // find the good file.
  const std::filesystem::path previous = Resources::catalogueFolder();
  Resources::catalogueFolder(folder.path());
  LogCapture log;
  // A failed load returns null and is not remembered as the result, which is why the same call can
  // succeed once the folder is restored.
  EXPECT_EQ(Core::Inst(), nullptr);
  Resources::catalogueFolder(previous);

  EXPECT_TRUE(log.Contains("Core.json:2")) << "the error names the file and line";
  EXPECT_TRUE(log.Contains("Score_Enemy_Killed"));
  EXPECT_NE(Core::Inst(), nullptr) << "a later use loads the good file";
}

// Each malformed catalogue file is refused, naming its file, line and field, and nothing of it
// is kept: the load reports no asset, and the same text leaves an asset already loaded from the
// good catalogue exactly as it was.
TEST_F(CoreTest, MalformedCatalogueFilesAreRefusedWithFileLineAndField) {
  struct Case {
    const char* what;
    const char* asset;  // "Core" or "Ads"
    const char* text;
    int line;
    // Path from the root of the file with indices counted from 0, so robots[1].parts belongs to
    // the second robot.
    const char* field;
    // In the second pass this only has to occur somewhere within the error's message.
    const char* message;
  };
  // The rows cover missing fields at several depths, values below a minimum, and a number that
  // fits a double but not a float: 1e300 lies far above the float limit of about 3.4e38.
  const Case cases[] = {
      {"no robots", "Core", "{\n  \"RaceCars\": [],\n  \"Score_Enemy_Killed\": 100\n}\n", 1,
       "robots", "required field is missing"},
      {"robot without parts", "Core", "{\"robots\": [\n  {\"parts\": []},\n  {}\n]}\n", 3,
       "robots[1].parts", "required field is missing"},
      {"part without type", "Core",
       "{\"robots\": [{\"parts\": [\n  {\"type\": \"Head\", \"price\": 0},\n  {\"price\": 0, "
       "\"currency\": \"None\"}\n]}]}\n",
       3, "robots[0].parts[1].type", "required field is missing"},
      {"negative part price", "Core",
       "{\"robots\": [{\"parts\": [\n  {\"type\": \"Arms\",\n   \"price\": -2500}]}]}\n", 3,
       "robots[0].parts[0].price", "value -2500 is below the minimum 0"},
      {"negative upgrade price", "Core",
       "{\"robots\": [{\"parts\": [{\"type\": \"Legs\", \"upgrades\": [\n  {\"price\": 0},\n  "
       "{\"price\": -500}]}]}]}\n",
       3, "robots[0].parts[0].upgrades[1].price", "value -500 is below the minimum 0"},
      {"negative score", "Core", "{\"robots\": [],\n  \"Score_Prop_Destroyed\": -10}\n", 2,
       "Score_Prop_Destroyed", "value -10 is below the minimum 0"},
      {"combat value beyond a float", "Core",
       "{\"robots\": [{\"parts\": [{\"type\": \"Head\", \"upgrades\": [\n  {\"values\": [10.0,\n  "
       "1e300]}]}]}]}\n",
       3, "robots[0].parts[0].upgrades[0].values[1]", "value out of range for float"},
      {"no config", "Ads", "{\n  \"DevMode\": true\n}\n", 1, "config", "required field is missing"},
      {"config without networks", "Ads",
       "{\"DevMode\": true,\n  \"config\": {\"Priorities\": []}}\n", 2, "config.networks",
       "required field is missing"},
      {"network without its id", "Ads",
       "{\"config\": {\"networks\": [\n  {\"NetworkID\": \"GOOGLEADS\"},\n  {\"AppID\": "
       "\"1\"}]}}\n",
       3, "config.networks[1].NetworkID", "required field is missing"},
      {"priorities without a format", "Ads",
       "{\"config\": {\"networks\": [],\n  \"Priorities\": [{\"networks\": [\"VIDEOADS\"]}]}}\n", 2,
       "config.Priorities[0].format", "required field is missing"},
  };
  // Reduces the two asset types to a single yes or no, so that one loop can serve both.
  auto load = [](const std::string& asset) -> bool {
    return asset == "Core" ? Resources::Load<Core>("Core") != nullptr
                           : Resources::Load<Ads>("Ads") != nullptr;
  };
  // Builds the expected prefix, such as "Core.json:3: field 'robots[1].parts': ". The first pass
  // gives it the full path of the written file, the second the bare name handed to LoadJsonText.
  auto where = [](const Case& c, const std::string& file) {
    return file + ":" + std::to_string(c.line) + ": field '" + c.field + "': ";
  };

  const std::filesystem::path previous = Resources::catalogueFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each row keeps one row's file from being found by the next.
    test::TempDir folder;
    const std::filesystem::path file = folder.Write(std::string(c.asset) + ".json", c.text);
    Resources::catalogueFolder(folder.path());
    // The capture is also new for each row, so an earlier row's message cannot satisfy this one's
    // check.
    LogCapture log;
    EXPECT_FALSE(load(c.asset));
    Resources::catalogueFolder(previous);
    EXPECT_TRUE(log.Contains(where(c, file.string()) + c.message))
        << "expected: " << where(c, file.string()) << c.message;
  }

  // The good catalogue loads after all of them, and keeps its values through each bad text.
  Core* core = Core::Inst();
  Ads* ads = Ads::Inst();
  // Both pointers are dereferenced throughout the second pass, so the test has to stop here if
  // either load failed.
  ASSERT_NE(core, nullptr);
  ASSERT_NE(ads, nullptr);
  // This pass parses the same texts straight into the loaded objects, with no folder involved, to
  // show that a refused text changes nothing in them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool isCore = std::string(c.asset) == "Core";
    const std::string file = std::string(c.asset) + ".json";
    std::optional<JsonError> error =
        isCore ? LoadJsonText(*core, c.text, file) : LoadJsonText(*ads, c.text, file);
    // Must be an assertion, since the optional is dereferenced on the next line.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ToString(), where(c, file) + error->message);
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->ToString();
    // The "negative score" row has an empty robots list ahead of its bad line, so a loader that
    // assigned fields while parsing would leave no robots here. The size is asserted first because
    // the checks below index into the list.
    ASSERT_EQ(core->robots.size(), 4u);
    EXPECT_EQ(core->robots[0].parts.size(), 4u);
    EXPECT_EQ(core->robots[1].parts[2].type, Robot::Part::Type::Arms);
    EXPECT_EQ(core->robots[1].parts[2].price, 2500);
    EXPECT_EQ(core->robots[0].parts[0].upgrades[0].values[0], 10.f);
    EXPECT_EQ(core->Score_Prop_Destroyed, 10);
    EXPECT_EQ(ads->config.networks.size(), 2u);
    EXPECT_EQ(ads->config.Priorities.size(), 4u);
    EXPECT_TRUE(ads->DevMode);
  }
}

// The dependency check completes on the service's thread; replacing the sink joins that
// thread, so the outcome is settled without waiting on the clock.
class CoreStartUpTest : public CoreTest {
 protected:
  // The queue and the application handle may carry state from an earlier test, so both are cleared
  // before the new sink is installed.
  void SetUp() override {
    CoreTest::SetUp();
    MainThreadQueue::DropPendingJobsForTests();
    Core::ResetAppForTests();
    auto sink = std::make_unique<RecordingAnalytics>();
    analytics = sink.get();
    Analytics::SetCurrent(std::move(sink));
  }
  // The sink goes first: once its thread has been joined, it can no longer touch the handle or the
  // queue that the next calls clear.
  void TearDown() override {
    Analytics::SetCurrent(nullptr);
    Core::ResetAppForTests();
    MainThreadQueue::DropPendingJobsForTests();
    CoreTest::TearDown();
  }
  // Runs the start-up job on the queue's first frame and lets the check finish.
  void StartAndSettle() {
    // StartUp only queues the work. The handle is therefore still unset after Init, and the job
    // runs in the single frame that follows.
    Core::StartUp();
    MainThreadQueue::Init();
    EXPECT_EQ(Core::app(), false) << "nothing happens before the job runs";
    Frames(1);
    Analytics::SetCurrent(nullptr);
  }

  // Non-owning, and valid only until StartAndSettle replaces the sink, so a test must configure it
  // before that call.
  RecordingAnalytics* analytics = nullptr;
};

TEST_F(CoreStartUpTest, AvailableServiceSetsTheApplicationHandle) {
  LogCapture log;
  StartAndSettle();
  EXPECT_TRUE(Core::app());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_NE(Core::Inst(), nullptr);
}

TEST_F(CoreStartUpTest, UnavailableServiceLogsOneErrorWithItsStatus) {
  // Has to be set before the start, because the dependency check reads it while StartAndSettle
  // runs.
  analytics->available(false);
  LogCapture log;
  StartAndSettle();
  EXPECT_FALSE(Core::app());
  // Exactly one error is allowed, so the failure must not be reported a second time further along
  // the start-up path.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("analytics dependencies: 1"));
}

}  // namespace
}  // namespace sc
