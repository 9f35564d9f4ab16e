// The unlock pop-up for robot parts, opened as the assembly screen opens it, and the pause
// screen's hold on the game's time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/customisation/Robot.h"
#include "game/ui/Pause.h"
#include "game/ui/Unlock.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

using Type = Robot::Part::Type;

class UnlockTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterWithPopUps("MainMenu");
    core = Core::Inst();
    ASSERT_NE(core, nullptr);
    saved = core->robots;
  }
  void TearDown() override {
    if (core) core->robots = saved;  // the catalogue lives for the whole run
    UiFixture::TearDown();
  }
  Robot::Part& Part(Type t, int robot) {
    for (Robot::Part& p : core->robots[static_cast<size_t>(robot)].parts)
      if (p.type == t) return p;
    ADD_FAILURE() << "no part";
    return core->robots[0].parts[0];
  }
  static bool ActiveNamed(const char* name) {
    GameObject* obj = GameObject::Find(name);
    return obj && obj->activeInHierarchy();
  }
  static int Balance(Currency c) { return c == Currency::Coins ? Core::Coins() : Core::Diamonds(); }
  static void SetBalance(Currency c, int value) {
    if (c == Currency::Coins)
      Core::Coins(value);
    else
      Core::Diamonds(value);
  }
  Core* core = nullptr;
  std::vector<Robot> saved;
};

// Yes pays and runs the success action once; a short balance takes nothing and opens the shop
// on the tab of the missing currency, over the screen the pop-up was opened from.
TEST_F(UnlockTest, YesPaysOrSendsAShortBalanceToTheRightShopTab) {
  struct Case {
    const char* what;
    Currency currency;
    int price;
    int balance;
    bool bought;
    const char* shopPage;  // shown when short
  };
  const Case cases[] = {
      {"coins", Currency::Coins, 2500, 3000, true, ""},
      {"coins, exactly the balance", Currency::Coins, 2500, 2500, true, ""},
      {"coins, one short", Currency::Coins, 2500, 2499, false, "tab_Coins_Page"},
      {"diamonds", Currency::Diamonds, 40, 40, true, ""},
      {"diamonds, short", Currency::Diamonds, 40, 39, false, "tab_Diamonds_Page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel::Open(Panel::ID::Home);
    Robot::Part& part = Part(Type::Legs, 1);
    part.currency = c.currency;
    part.price = c.price;
    KeyValueStore::Current().SetInt(SavedKeys::PartUnlock(Type::Legs, 1), 0);
    Core::Coins(100000);
    Core::Diamonds(100000);
    SetBalance(c.currency, c.balance);
    int success = 0;
    Unlock::Show(Type::Legs, 1, [&] { ++success; });
    Frames(1);
    auto* pop = dynamic_cast<Unlock*>(PopUp::active());
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->CoinsIcon->activeSelf(), c.currency == Currency::Coins);
    EXPECT_EQ(pop->DiomandsIcon->activeSelf(), c.currency == Currency::Diamonds);
    EXPECT_EQ(pop->txtPrice->text(), std::to_string(c.price));
    EXPECT_EQ(success, 0) << "nothing before yes";
    Tap("btn_Yes");
    EXPECT_EQ(PopUp::active(), nullptr);
    EXPECT_EQ(success, c.bought ? 1 : 0);
    EXPECT_EQ(Robot::Part::isUnlocked(Type::Legs, 1), c.bought);
    EXPECT_EQ(Balance(c.currency), c.bought ? c.balance - c.price : c.balance);
    EXPECT_EQ(Shown(), c.bought ? Panel::ID::Home : Panel::ID::Shop);
    if (!c.bought) {
      EXPECT_TRUE(ActiveNamed(c.shopPage));
    }
  }
}

TEST_F(UnlockTest, CloseTakesNothingAndFreeOrOwnedPartsOpenNothing) {
  Core::Coins(100000);
  int success = 0;
  Unlock::Show(Type::Head, 1, [&] { ++success; });
  Frames(1);
  ASSERT_EQ(ShownPopUp(), PopUp::ID::Unlock);
  Tap("btn_Close");
  EXPECT_EQ(Core::Coins(), 100000);
  EXPECT_EQ(success, 0);
  EXPECT_FALSE(Robot::Part::isUnlocked(Type::Head, 1));

  Unlock::Show(Type::Head, 0, [&] { ++success; });  // robot 0's parts are free
  Robot::Part::Unlocked(Type::Torso, 1);
  Unlock::Show(Type::Torso, 1, [&] { ++success; });
  Unlock::Show(Type::Torso, 99, [&] { ++success; });
  EXPECT_EQ(ShownPopUp(), PopUp::ID::None);
  EXPECT_EQ(success, 0);
}

// A part priced in videos: each watched video counts, the last one unlocks it.
TEST_F(UnlockTest, APartPricedInVideosUnlocksWithTheLastOne) {
  StartAds();
  Robot::Part& part = Part(Type::Arms, 3);
  part.currency = Currency::Video;
  part.price = 2;
  int success = 0;
  const int coins = Core::Coins();
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    WaitForAdverts();
    Unlock::Show(Type::Arms, 3, [&] { ++success; });
    Frames(1);
    ASSERT_EQ(ShownPopUp(), PopUp::ID::WatchVideo);
    Tap("btn_Yes");
    ASSERT_TRUE(
        FramesUntil([&] { return Robot::Part::getWatchedVideos(Type::Arms, 3) == video; }, 300));
    EXPECT_EQ(Robot::Part::isUnlocked(Type::Arms, 3), video == 2);
    EXPECT_EQ(success, video == 2 ? 1 : 0);
    if (video == 1) {
      WaitForAdverts();
      ASSERT_EQ(ShownPopUp(), PopUp::ID::Message);
      EXPECT_NE(PopUp::active()->Desc->text().find("1 of 2"), std::string::npos);
      Tap("btn_Yes");
    }
  }
  EXPECT_EQ(Core::Coins(), coins);
}

// Resume gives play back the time scale it had before the pause; a second pause while frozen
// does not lose it.
TEST_F(UnlockTest, PauseHoldsTimeAtZeroAndResumeRestoresTheEarlierScale) {
  EnterWithPopUps("Gameplay");
  for (float before : {1.f, 0.5f}) {
    SCOPED_TRACE(before);
    Time::timeScale(before);
    Pause::Show(false);
    EXPECT_EQ(Time::timeScale(), 0.f);
    const float time = Time::time();
    Frames(30);
    EXPECT_EQ(Time::time(), time) << "the game's clock stands still";
    Pause::Show(false);
    EXPECT_EQ(Pause::resumeScale(), before);
    Tap("btn_Resume");
    EXPECT_EQ(Time::timeScale(), before);
    EXPECT_EQ(Shown(), Panel::ID::Gameplay);
  }
  Time::timeScale(1);
}

}  // namespace
}  // namespace sc
