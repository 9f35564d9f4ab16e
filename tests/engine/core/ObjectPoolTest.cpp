/*
 * Exercises an object pool through callbacks that write each create, take, give back and discard
 * into a list of strings, so tests can check the order of events as well as the counts. The
 * fixture owns the integers, so discarding one only records the fact and the pointer stays valid.
 * Each integer holds its creation index, which ties an event such as "take 1" to the second item
 * made.
 */
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace sc {
namespace {

// Items are pointers into storage the test owns; every action is recorded.
class ObjectPoolTest : public ::testing::Test {
 protected:
  using Pool = ObjectPool<int*>;

  // The callbacks capture the fixture, and destroying a pool still calls discard, so a pool must
  // not outlive the fixture.
  std::unique_ptr<Pool> MakePool(bool collectionCheck = true, int maxSize = 10000) {
    return std::make_unique<Pool>(
        [this] {
          // The size is read before the push, so the first item gets 0. Separate allocations keep
          // handed-out pointers valid when the vector grows.
          made.push_back(std::make_unique<int>(static_cast<int>(made.size())));
          events.push_back("create " + std::to_string(*made.back()));
          return made.back().get();
        },
        [this](int* p) { events.push_back("take " + std::to_string(*p)); },
        [this](int* p) { events.push_back("give back " + std::to_string(*p)); },
        [this](int* p) { events.push_back("discard " + std::to_string(*p)); }, collectionCheck,
        10, maxSize);
  }

  std::vector<std::unique_ptr<int>> made;
  std::vector<std::string> events;
};

TEST_F(ObjectPoolTest, ReusesGivenBackItemsAndCounts) {
  auto pool = MakePool();
  int* a = pool->Get();
  int* b = pool->Get();
  EXPECT_EQ(pool->countAll(), 2);
  EXPECT_EQ(pool->countActive(), 2);
  EXPECT_EQ(pool->countInactive(), 0);

  pool->Release(a);
  pool->Release(b);
  EXPECT_EQ(pool->countActive(), 0);
  EXPECT_EQ(pool->countInactive(), 2);
  EXPECT_EQ(pool->Get(), b);  // most recently given back first
  EXPECT_EQ(pool->countAll(), 2);
  EXPECT_EQ(pool->countActive(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"create 0", "take 0", "create 1", "take 1",
                                              "give back 0", "give back 1", "take 1"}));
}

TEST_F(ObjectPoolTest, GivingBackBeyondMaxSizeDiscards) {
  auto pool = MakePool(true, 2);
  // Braced initialisers run left to right, so the items are 0, 1 and 2. The first two fill the
  // pool; item 2 is given back, then discarded, and countAll drops from 3 to 2.
  int* items[3] = {pool->Get(), pool->Get(), pool->Get()};
  for (int* p : items) pool->Release(p);
  EXPECT_EQ(pool->countInactive(), 2);
  EXPECT_EQ(pool->countAll(), 2);
  EXPECT_EQ(pool->countActive(), 0);
  EXPECT_EQ(events.back(), "discard 2");
  EXPECT_EQ(events[events.size() - 2], "give back 2");
}

TEST_F(ObjectPoolTest, GivingBackTwiceIsReportedAndIgnored) {
  auto pool = MakePool();
  int* a = pool->Get();
  pool->Release(a);
  // Emptied so that any callback run by the second Release would show up.
  events.clear();
  LogCapture log;
  pool->Release(a);
  EXPECT_TRUE(log.Contains("already in the pool"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(pool->countInactive(), 1);
  EXPECT_EQ(pool->countActive(), 0);
  // One copy kept: the next two Gets must hand out different items.
  EXPECT_NE(pool->Get(), pool->Get());

  auto unchecked = MakePool(false);
  int* b = unchecked->Get();
  unchecked->Release(b);
  // With the check off the pool now holds the same pointer twice, so two later Gets could return
  // one item to two users.
  unchecked->Release(b);
  EXPECT_EQ(unchecked->countInactive(), 2);  // the caller opted out of the check
}

TEST_F(ObjectPoolTest, ClearDiscardsKeptItemsAndKeepsCountingItemsOut) {
  auto pool = MakePool();
  int* out = pool->Get();
  int* kept = pool->Get();
  pool->Release(kept);
  events.clear();
  pool->Clear();
  EXPECT_EQ(events, (std::vector<std::string>{"discard 1"}));
  EXPECT_EQ(pool->countInactive(), 0);
  EXPECT_EQ(pool->countActive(), 1);
  EXPECT_EQ(pool->countAll(), 1);

  // Item 0 was out during Clear, so it was not discarded and can still return to the pool.
  pool->Release(out);
  EXPECT_EQ(pool->countInactive(), 1);
  events.clear();
  pool.reset();  // destruction discards what is kept
  EXPECT_EQ(events, (std::vector<std::string>{"discard 0"}));
}

TEST_F(ObjectPoolTest, RejectsMissingCreateAndNonPositiveMaxSize) {
  EXPECT_THROW(Pool(Pool::Create{}), std::invalid_argument);
  EXPECT_THROW(Pool([] { return nullptr; }, {}, {}, {}, true, 10, 0), std::invalid_argument);
  Pool minimal([] { return nullptr; });  // every action but create may be empty
  // The pool counts a null pointer like any other item, and the empty take and give back callbacks
  // are skipped.
  minimal.Release(minimal.Get());
  EXPECT_EQ(minimal.countInactive(), 1);
}

}  // namespace
}  // namespace sc
