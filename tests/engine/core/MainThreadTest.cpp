/*
 * Checks a shared job queue whose work can be posted from any thread but runs only when the bound
 * main thread calls Drain. Delayed jobs wait on real time, which the tests move by hand through
 * Clock().realtime, so nothing here sleeps. The queue and the clock are static state, so the
 * fixture clears both around each test.
 */
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TimeState.h"

namespace sc {
namespace {

using detail::Clock;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The thread that runs the test becomes the main thread; without this the Drain calls below
    // would be refused.
    MainThread::BindToCurrentThread();
    MainThread::Clear();
    Clock() = {};
  }
  void TearDown() override {
    MainThread::Clear();
    Clock() = {};
  }
  static void AdvanceRealtime(double seconds) { Clock().realtime += seconds; }
};

TEST_F(MainThreadTest, JobsFromManyThreadsRunOnceOnTheMainThreadInPostingOrder) {
  constexpr int kThreads = 8;
  constexpr int kJobs = 10000;
  // Written by the jobs only, i.e. only on the main thread.
  std::vector<std::vector<int>> seen(kThreads);
  int ranOffMain = 0;
  // Atomic because the workers increment it directly, not through a posted job.
  std::atomic<int> workersOnMain{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      if (MainThread::IsMainThread()) ++workersOnMain;
      for (int i = 0; i < kJobs; ++i) {
        MainThread::Post([&seen, &ranOffMain, t, i] {
          if (!MainThread::IsMainThread()) ++ranOffMain;
          seen[t].push_back(i);
        });
      }
      // Pairs with the acquire load in the loop below: once the main thread reads 8, every post is
      // visible to the final Drain.
      finished.fetch_add(1, std::memory_order_release);
    });
  }
  while (finished.load(std::memory_order_acquire) < kThreads) MainThread::Drain();
  MainThread::Drain();  // whatever was posted before the last worker finished
  for (auto& th : threads) th.join();

  EXPECT_EQ(workersOnMain.load(), 0);
  EXPECT_EQ(ranOffMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kJobs)) << "thread " << t;
    for (int i = 0; i < kJobs; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  MainThread::Drain();
  EXPECT_EQ(seen[0].size(), size_t(kJobs));  // nothing runs twice
}

TEST_F(MainThreadTest, DelaysCountRealTimeWhilePausedAndRunInDueOrderBeforePostedWork) {
  Clock().timeScale = 0;
  std::vector<std::string> order;
  MainThread::After(0.5, [&] { order.push_back("a 0.5"); });
  MainThread::After(0.2, [&] {
    order.push_back("b 0.2");
    // A delay added during a Drain waits for the next one, even at zero seconds, while the Post
    // below still runs in the current Drain.
    MainThread::After(0, [&] { order.push_back("added by b"); });
    MainThread::Post([&] { order.push_back("posted by b"); });
  });
  MainThread::After(0.2, [&] { order.push_back("c 0.2"); });
  MainThread::Post([&] { order.push_back("posted"); });

  AdvanceRealtime(0.1);
  MainThread::Drain();
  EXPECT_EQ(order, (std::vector<std::string>{"posted"}));

  // Real time is now 0.3, so both 0.2 delays are due and run in the order they were added; the 0.5
  // one is not.
  AdvanceRealtime(0.2);
  MainThread::Drain();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "b 0.2", "c 0.2", "posted by b"}));

  // At 0.6 both remaining delays are due. The one added by b was due at 0.3, so it precedes the
  // one due at 0.5.
  AdvanceRealtime(0.3);
  MainThread::Drain();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "b 0.2", "c 0.2", "posted by b",
                                             "added by b", "a 0.5"}));
}

TEST_F(MainThreadTest, DelayFromAnotherThreadCountsFromTheNextDrain) {
  Clock().realtime = 10;
  bool ran = false;
  // The first Drain sees this delay at 10.25 and makes it due at 10.75, so the Drain at 10.5 must
  // not run it.
  std::thread([&] { MainThread::After(0.5, [&] { ran = true; }); }).join();
  AdvanceRealtime(0.25);  // not counted: the main thread has not seen the delay yet
  MainThread::Drain();
  AdvanceRealtime(0.25);
  MainThread::Drain();
  EXPECT_FALSE(ran);
  AdvanceRealtime(0.25);
  MainThread::Drain();
  EXPECT_TRUE(ran);
}

TEST_F(MainThreadTest, ThrowingJobIsLoggedAndTheRestStillRun) {
  LogCapture log;
  int ran = 0;
  // Each queue gets a throwing job ahead of a counting one, so ran reaches 2 only if both queues
  // carry on after an exception.
  MainThread::After(0, [] { throw std::runtime_error("late"); });
  MainThread::After(0, [&] { ++ran; });
  MainThread::Post([] { throw std::runtime_error("posted"); });
  MainThread::Post([&] { ++ran; });
  MainThread::Drain();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Exception in main-thread job: late"));
  EXPECT_TRUE(log.Contains("Exception in main-thread job: posted"));
}

TEST_F(MainThreadTest, DrainOffTheMainThreadIsRefusedAndLosesNothing) {
  LogCapture log;
  int ran = 0;
  // The refused Drain must leave this job queued, so that the later Drain on the main thread still
  // runs it once.
  MainThread::Post([&] { ++ran; });
  std::thread([] { MainThread::Drain(); }).join();
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(log.Contains("off the main thread"));
  MainThread::Drain();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace sc
