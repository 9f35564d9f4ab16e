// The block pool behind Bullet's and Detour's memory: freed blocks are handed out again
// instead of going back to malloc, and pointers it never handed out are passed on safely.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"

namespace sc {
namespace {

bool Aligned16(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

TEST(BlockPoolTest, AFreedBlockIsHandedOutAgainForAnySizeOfItsClass) {
  struct Case {
    size_t first, second;  // both within one size class
  } cases[] = {{1, 16}, {17, 32}, {200, 129}, {1000, 1024}, {BlockPool::kMaxBlock, 600000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.first);
    BlockPool pool("test");
    void* a = pool.Allocate(k.first);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(Aligned16(a));
    std::memset(a, 0xAB, k.first);  // the whole block is usable
    pool.Free(a);
    void* b = pool.Allocate(k.second);
    EXPECT_EQ(b, a);
    const BlockPool::Stats s = pool.stats();
    EXPECT_EQ(s.systemAllocations, 1u);
    EXPECT_EQ(s.reused, 1u);
    EXPECT_EQ(s.live, 1u);
    pool.Free(b);
  }
}

TEST(BlockPoolTest, BlocksAboveTheLargestClassAreNotKept) {
  BlockPool pool("test");
  void* a = pool.Allocate(BlockPool::kMaxBlock + 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(BlockPool::Owns(a));
  pool.Free(a);
  EXPECT_EQ(pool.stats().bytesKept, 0u);
  void* b = pool.Allocate(BlockPool::kMaxBlock + 1);
  EXPECT_EQ(pool.stats().systemAllocations, 2u);
  EXPECT_EQ(pool.stats().reused, 0u);
  pool.Free(b);
  EXPECT_EQ(pool.stats().live, 0u);
}

// A library switched to the pool after it had allocated frees its older blocks through it.
TEST(BlockPoolTest, APointerFromMallocIsFreedWithoutBeingKept) {
  BlockPool pool("test");
  for (size_t size : {size_t{8}, size_t{64}, size_t{5000}}) {
    void* foreign = std::malloc(size);
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(BlockPool::Owns(foreign));
    pool.Free(foreign);
  }
  pool.Free(nullptr);
  const BlockPool::Stats s = pool.stats();
  EXPECT_EQ(s.bytesKept, 0u);
  EXPECT_EQ(s.live, 0u);
  void* own = pool.Allocate(64);
  EXPECT_NE(own, nullptr);
  pool.Free(own);
}

TEST(BlockPoolTest, TrimGivesKeptBlocksBackAndLiveOnesStayUsable) {
  BlockPool pool("test");
  void* kept = pool.Allocate(100);
  void* live = pool.Allocate(100);
  std::memset(live, 0x5A, 100);
  pool.Free(kept);
  EXPECT_EQ(pool.stats().bytesKept, 128u);
  pool.Trim();
  EXPECT_EQ(pool.stats().bytesKept, 0u);
  EXPECT_EQ(static_cast<unsigned char*>(live)[99], 0x5A);
  pool.Free(live);  // kept again after the trim
  void* again = pool.Allocate(100);
  EXPECT_EQ(again, live);
  pool.Free(again);
}

// Detour builds tiles on worker threads: blocks may be taken and given back concurrently.
TEST(BlockPoolTest, ThreadsSharingThePoolNeverGetTheSameBlockTwice) {
  BlockPool pool("test");
  constexpr int kThreads = 4, kRounds = 4000;
  std::vector<std::thread> threads;
  std::vector<int> faults(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, &faults, t] {
      std::mt19937 rng(static_cast<uint32_t>(t + 1));
      std::vector<std::pair<unsigned char*, size_t>> held;
      for (int i = 0; i < kRounds; ++i) {
        if (held.size() < 32 && (rng() % 3 != 0 || held.empty())) {
          const size_t size = 1 + rng() % 3000;
          auto* p = static_cast<unsigned char*>(pool.Allocate(size));
          std::memset(p, t + 1, size);
          held.emplace_back(p, size);
        } else {
          auto [p, size] = held.back();
          held.pop_back();
          // Another thread writing into this block would have changed its bytes.
          for (size_t k = 0; k < size; ++k) faults[static_cast<size_t>(t)] += p[k] != t + 1;
          pool.Free(p);
        }
      }
      for (auto [p, size] : held) pool.Free(p);
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[static_cast<size_t>(t)], 0) << t;
  EXPECT_EQ(pool.stats().live, 0u);
}

// Reserving tops a class up to the count asked for: the blocks out and back again in play are
// then met without the system, and a second reserve takes nothing more.
TEST(BlockPoolTest, ReserveKeepsRoomForAPeakAndOnlyTopsUp) {
  BlockPool pool("test");
  pool.Reserve(100, 8);  // the 128-byte class
  ASSERT_EQ(pool.stats().systemAllocations, 8u);
  EXPECT_EQ(pool.stats().bytesKept, 8u * 128u);
  std::vector<void*> out;
  for (int i = 0; i < 8; ++i) out.push_back(pool.Allocate(120));
  EXPECT_EQ(pool.stats().systemAllocations, 8u) << "the peak came from the reserve";
  for (void* p : out) {
    EXPECT_TRUE(Aligned16(p));
    std::memset(p, 0x5A, 128);
  }
  void* other = pool.Allocate(20);  // another class: not reserved
  EXPECT_EQ(pool.stats().systemAllocations, 9u);
  for (void* p : out) pool.Free(p);
  pool.Free(other);
  pool.Reserve(128, 8);
  EXPECT_EQ(pool.stats().systemAllocations, 9u) << "eight are kept already";
  pool.Reserve(128, 10);
  EXPECT_EQ(pool.stats().systemAllocations, 11u);
  pool.Reserve(BlockPool::kMaxBlock + 1, 4);  // above every class: nothing to keep
  EXPECT_EQ(pool.stats().systemAllocations, 11u);
  pool.Trim();
  EXPECT_EQ(pool.stats().bytesKept, 0u);
  pool.Reserve(128, 1);
  EXPECT_EQ(pool.stats().systemAllocations, 12u) << "trimmed blocks are gone";
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// liveBlocks sizes the room kept for a class's peaks: it must count what is out of that class
// only, through reuse, and not be thrown by blocks of another pool or of malloc freed here.
TEST(BlockPoolTest, LiveBlocksCountsWhatIsOutOfEachClass) {
  BlockPool pool("test");
  BlockPool other("other");
  std::vector<void*> small, large;
  for (int i = 0; i < 5; ++i) small.push_back(pool.Allocate(100));  // 128-byte class
  for (int i = 0; i < 3; ++i) large.push_back(pool.Allocate(600));  // 1024-byte class
  EXPECT_EQ(pool.liveBlocks(128), 5u);
  EXPECT_EQ(pool.liveBlocks(65), 5u) << "any size of the class";
  EXPECT_EQ(pool.liveBlocks(1000), 3u);
  EXPECT_EQ(pool.liveBlocks(20), 0u);
  EXPECT_EQ(pool.liveBlocks(BlockPool::kMaxBlock + 1), 0u);

  pool.Free(small.back());
  small.pop_back();
  small.push_back(pool.Allocate(128));  // reused from the free list
  EXPECT_EQ(pool.liveBlocks(128), 5u);

  pool.Free(other.Allocate(100));  // another pool's block
  pool.Free(std::malloc(100));     // malloc's own
  EXPECT_EQ(pool.liveBlocks(128), 5u);

  for (void* p : small) pool.Free(p);
  for (void* p : large) pool.Free(p);
  EXPECT_EQ(pool.liveBlocks(128), 0u);
  EXPECT_EQ(pool.liveBlocks(1000), 0u);
}

}  // namespace
}  // namespace sc
