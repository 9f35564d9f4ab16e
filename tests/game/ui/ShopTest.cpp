// The shop's packs sold through the simulated store, and the money rules behind them: a paid
// purchase credits both amounts and is on disk at once, a failed or cancelled one changes no
// balance, and a process killed mid-way keeps a purchase whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/services/KeyValueStore.h"
#include "engine/services/SimulatedStore.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Core.h"
#include "game/ui/Shop.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

using O = PurchaseOutcome;

class ShopTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Store::Reset();
    EnterWithPopUps("MainMenu");
  }
  void TearDown() override {
    Store::Reset();
    UiFixture::TearDown();
  }
  static SimulatedStore& Install(std::vector<O> outcomes, double latency = 0.1) {
    auto store =
        std::make_unique<SimulatedStore>(SimulatedStoreSettings{std::move(outcomes), latency});
    SimulatedStore& ref = *store;
    Store::SetBackend(std::move(store));
    return ref;
  }
  static std::string MessageTitle() {
    PopUp* p = PopUp::active();
    return p && p->id() == PopUp::ID::Message && p->Title ? p->Title->text() : "";
  }
  static std::string MessageText() {
    PopUp* p = PopUp::active();
    return p && p->id() == PopUp::ID::Message && p->Desc ? p->Desc->text() : "";
  }
  void OpenShop(int tab) {
    Shop::Show(tab, Panel::active());
    Frames(1);
    ASSERT_EQ(Shown(), Panel::ID::Shop);
  }
};

// Each outcome through a tap on a pack: what the balances do and what the player is told.
TEST_F(ShopTest, APackTapCreditsOnlyWhenPaidAndSaysWhatHappened) {
  struct Case {
    O outcome;
    int tab;
    const char* button;
    int coins, diamonds;  // credited when paid
    const char* title;
    const char* text;  // part of the message
  };
  const Case cases[] = {
      {O::Purchased, 0, "btn_Coins5000", 5000, 0, "Thank you!", "You received 5000 coins"},
      {O::Purchased, 1, "btn_Diamonds600", 0, 600, "Thank you!", "600 diamonds"},
      {O::Purchased, 2, "btn_StarterPack", 20000, 200, "Thank you!",
       "20000 coins and 200 diamonds"},
      {O::Failed, 0, "btn_Coins30000", 0, 0, "Purchase failed", "Nothing was charged"},
      {O::Cancelled, 1, "btn_Diamonds100", 0, 0, "Purchase cancelled", "Nothing was charged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SimulatedStore& store = Install({c.outcome});
    OpenShop(c.tab);
    const int coins = Core::Coins(), diamonds = Core::Diamonds();
    Tap(c.button);
    Frames(1);
    EXPECT_EQ(store.requests(), 1);
    // While the store thinks: the status shows and no pack can be tapped again.
    EXPECT_TRUE(GameObject::Find("txtStatus") != nullptr);
    EXPECT_FALSE(GameObject::Find(c.button)->GetComponent<Button>()->interactable());
    ASSERT_TRUE(FramesUntil([] { return !Store::busy(); }, 50));
    Frames(1);
    EXPECT_EQ(Core::Coins(), coins + c.coins);
    EXPECT_EQ(Core::Diamonds(), diamonds + c.diamonds);
    EXPECT_EQ(MessageTitle(), c.title);
    EXPECT_NE(MessageText().find(c.text), std::string::npos) << MessageText();
    EXPECT_EQ(GameObject::Find("txtStatus"), nullptr);
    EXPECT_TRUE(GameObject::Find(c.button)->GetComponent<Button>()->interactable());
    Tap("btn_Yes");
    EXPECT_EQ(PopUp::active(), nullptr);
  }
}

// A double tap while the store thinks buys once.
TEST_F(ShopTest, TappingAgainWhileTheStoreThinksBuysOnce) {
  SimulatedStore& store = Install({}, 0.3);
  OpenShop(0);
  const int coins = Core::Coins();
  Tap("btn_Coins5000");
  EXPECT_TRUE(finger->TapObject(GameObject::Find("btn_Coins5000")));
  Frames(1);
  Shop::Purchase("coins_5000", 5000, 0);
  Seconds(0.6);
  EXPECT_EQ(store.requests(), 1);
  EXPECT_EQ(Core::Coins(), coins + 5000);
}

// The answer of a purchase made just before leaving the menu still pays.
TEST_F(ShopTest, AnAnswerAfterTheShopIsGoneStillPays) {
  Install({}, 0.3);
  OpenShop(0);
  const int coins = Core::Coins();
  Tap("btn_Coins5000");
  Enter("Gameplay");
  Seconds(0.5);
  EXPECT_EQ(Core::Coins(), coins + 5000);
}

TEST_F(ShopTest, CreditStopsAtTheLargestBalanceAndIgnoresNegativeAmounts) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int coins, diamonds;        // balances before
    int addCoins, addDiamonds;  // credited
    int wantCoins, wantDiamonds;
  };
  const Case cases[] = {
      {10, 20, 5, 6, 15, 26},
      {kMax - 1, 0, 100, 0, kMax, 0},
      {kMax, kMax, 1, 1, kMax, kMax},
      {10, 20, -5, -100, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " + " + std::to_string(c.addCoins));
    Core::Coins(c.coins);
    Core::Diamonds(c.diamonds);
    Core::Credit(c.addCoins, c.addDiamonds);
    EXPECT_EQ(Core::Coins(), c.wantCoins);
    EXPECT_EQ(Core::Diamonds(), c.wantDiamonds);
  }
}

// Without the scenes: a forked child must not depend on the ad simulators' worker threads,
// which do not survive the fork.
class ShopKillTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    Store::Reset();
    KeyValueStore::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
};

// A child buys the starter pack (coins and diamonds) again and again through the store and
// the shop, reporting each paid answer, and is killed at a random moment. The save must hold a
// whole number of purchases - the same number in both balances - and at least every purchase
// the child saw paid.
TEST_F(ShopKillTest, AKilledProcessKeepsEachPurchaseWholeOrNotAtAll) {
  constexpr int kCoins = 20000, kDiamonds = 200;
  test::TempDir folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Log::echo(false);
    try {
      KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
      Core::Coins(0);
      Core::Diamonds(0);
      KeyValueStore::Current().Commit();
      Store::SetBackend(std::make_unique<SimulatedStore>(SimulatedStoreSettings{{}, 0}));
      for (int paid = 0;;) {
        if (!Shop::Purchase("bundle_starter", kCoins, kDiamonds)) _exit(3);
        while (Store::busy()) Frames(1);
        if (Core::Coins() != (paid + 1) * kCoins) _exit(5);
        ++paid;
        if (write(fds[1], &paid, sizeof paid) != sizeof paid) _exit(4);
      }
    } catch (...) {
      _exit(2);
    }
  }
  close(fds[1]);
  struct KillGuard {
    pid_t pid;
    ~KillGuard() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } guard{child};
  int paid = 0;
  ASSERT_EQ(read(fds[0], &paid, sizeof paid), static_cast<ssize_t>(sizeof paid))
      << "the child never bought";
  std::random_device random;
  const int delayMs = std::uniform_int_distribution<int>(2, 150)(random);
  SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.pid = 0;
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  int lastReported = paid;
  while (read(fds[0], &paid, sizeof paid) == static_cast<ssize_t>(sizeof paid)) lastReported = paid;
  close(fds[0]);

  KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
  const int coins = Core::Coins(), diamonds = Core::Diamonds();
  ASSERT_EQ(coins % kCoins, 0) << coins;
  const int purchases = coins / kCoins;
  EXPECT_EQ(diamonds, purchases * kDiamonds) << "coins and diamonds of one purchase go together";
  // Each purchase is committed before the child reports it; the one after may also be in.
  EXPECT_GE(purchases, lastReported);
  EXPECT_LE(purchases, lastReported + 1);
}

}  // namespace
}  // namespace sc
