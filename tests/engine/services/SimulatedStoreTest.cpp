// The in-app store facade over the simulated store: one purchase at a time, answers on the main
// thread after the store's wait, outcomes in the configured order, and the command-line form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/SimulatedStore.h"
#include "engine/services/Store.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

using O = PurchaseOutcome;

class SimulatedStoreTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Store::Reset();
  }
  void TearDown() override {
    Store::Reset();
    EngineFixture::TearDown();
  }
  // Installs a simulated store and returns it.
  static SimulatedStore& Install(std::vector<O> outcomes, double latency = 0.1) {
    auto store =
        std::make_unique<SimulatedStore>(SimulatedStoreSettings{std::move(outcomes), latency});
    SimulatedStore& ref = *store;
    Store::SetBackend(std::move(store));
    return ref;
  }
};

TEST_F(SimulatedStoreTest, AnswersAfterItsWaitInTheListedOrderAndRepeatsTheLast) {
  SimulatedStore& store = Install({O::Purchased, O::Failed, O::Cancelled}, 0.1);
  std::vector<PurchaseResult> answers;
  const O expected[] = {O::Purchased, O::Failed, O::Cancelled, O::Cancelled};
  for (O want : expected) {
    SCOPED_TRACE(detail::EnumToName(want));
    const size_t before = answers.size();
    ASSERT_TRUE(
        Store::Purchase("coins_5000", [&](const PurchaseResult& r) { answers.push_back(r); }));
    EXPECT_TRUE(Store::busy());
    EXPECT_EQ(answers.size(), before) << "never answered inside the request";
    Frames(2);  // 0.04 s: still waiting
    EXPECT_EQ(answers.size(), before);
    Frames(5);
    ASSERT_EQ(answers.size(), before + 1);
    EXPECT_FALSE(Store::busy());
    const PurchaseResult& r = answers.back();
    EXPECT_EQ(r.outcome, want);
    EXPECT_EQ(r.productId, "coins_5000");
    EXPECT_EQ(r.orderId.empty(), want != O::Purchased) << "only a sale has an order";
    EXPECT_EQ(r.message.empty(), want != O::Failed) << "only a failure says why";
  }
  EXPECT_EQ(store.requests(), 4);
  EXPECT_EQ(store.sold(), 1);
}

TEST_F(SimulatedStoreTest, AnEmptyListSellsEveryTime) {
  SimulatedStore& store = Install({}, 0);
  int sold = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(
        Store::Purchase("p", [&](const PurchaseResult& r) { sold += r.outcome == O::Purchased; }));
    Frames(1);
  }
  EXPECT_EQ(sold, 3);
  EXPECT_EQ(store.sold(), 3);
}

// A double tap must not buy twice: the second request is refused while the first waits.
TEST_F(SimulatedStoreTest, RefusesASecondPurchaseWhileOneWaitsAndAnEmptyProduct) {
  SimulatedStore& store = Install({}, 0.2);
  int answers = 0;
  EXPECT_FALSE(Store::Purchase("", [&](const PurchaseResult&) { ++answers; }));
  ASSERT_TRUE(Store::Purchase("a", [&](const PurchaseResult&) { ++answers; }));
  EXPECT_FALSE(Store::Purchase("b", [&](const PurchaseResult&) { ++answers; }));
  Seconds(0.5);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(store.requests(), 1);
  EXPECT_TRUE(Store::Purchase("b", [&](const PurchaseResult&) { ++answers; }));
}

// Replacing the store while a purchase waits ends it as cancelled, once; the old store's late
// answer is dropped and the next purchase goes to the new store.
TEST_F(SimulatedStoreTest, ReplacingTheStoreCancelsTheWaitingPurchaseOnce) {
  Install({O::Purchased}, 0.1);
  std::vector<O> answers;
  ASSERT_TRUE(Store::Purchase("a", [&](const PurchaseResult& r) { answers.push_back(r.outcome); }));
  SimulatedStore& next = Install({O::Failed}, 0.1);
  ASSERT_EQ(answers, std::vector<O>{O::Cancelled});
  EXPECT_FALSE(Store::busy());
  Seconds(0.3);
  EXPECT_EQ(answers.size(), 1u) << "the old store's answer is dropped";
  ASSERT_TRUE(Store::Purchase("b", [&](const PurchaseResult& r) { answers.push_back(r.outcome); }));
  Seconds(0.3);
  EXPECT_EQ(answers, (std::vector<O>{O::Cancelled, O::Failed}));
  EXPECT_EQ(next.requests(), 1);
}

// The answer comes on real time, so it also arrives while the game is paused.
TEST_F(SimulatedStoreTest, AnswersWhileTheGameIsFrozen) {
  Install({}, 0.1);
  Time::timeScale(0);
  bool answered = false;
  ASSERT_TRUE(Store::Purchase("a", [&](const PurchaseResult&) { answered = true; }));
  Seconds(0.2);
  Time::timeScale(1);
  EXPECT_TRUE(answered);
}

TEST(SimulatedStoreSettingsTest, ParsesTheCommandLineFormAndRefusesBadWords) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<O> outcomes;  // when ok
    double latency;
    const char* error;  // part of the message when not ok
  };
  const Case cases[] = {
      {"", true, {O::Cancelled}, 0.6, ""},  // nothing given: the earlier list stays
      {"buy,fail,cancel", true, {O::Purchased, O::Failed, O::Cancelled}, 0.6, ""},
      {"succeed, cancel", true, {O::Purchased, O::Cancelled}, 0.6, ""},
      {"latency=0.2", true, {O::Cancelled}, 0.2, ""},
      {"fail,latency=0", true, {O::Failed}, 0, ""},
      {"buy,refund", false, {}, 0, "'refund'"},
      {"buy,,fail", false, {}, 0, "empty entry"},
      {"latency=-1", false, {}, 0, "'-1'"},
      {"latency=fast", false, {}, 0, "'fast'"},
      {"latency=inf", false, {}, 0, "'inf'"},
      {"speed=2", false, {}, 0, "'speed'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SimulatedStoreSettings s{{O::Cancelled}, 0.6};
    const auto error = SimulatedStoreSettings::Parse(c.text, s);
    EXPECT_EQ(!error, c.ok) << error.value_or("");
    if (c.ok) {
      EXPECT_EQ(s.outcomes, c.outcomes);
      EXPECT_DOUBLE_EQ(s.latency, c.latency);
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.error), std::string::npos) << *error;
      EXPECT_EQ(s.outcomes, std::vector<O>{O::Cancelled}) << "a bad text changes nothing";
      EXPECT_DOUBLE_EQ(s.latency, 0.6);
    }
  }
}

}  // namespace
}  // namespace sc
