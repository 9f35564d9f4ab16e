/*
 * Drives the job queue frame by frame and checks what has run after each one. Record's jobs append
 * to the fixture's `ran` list, so its contents and order show which jobs ran and when. The tests
 * queue jobs, create the host with Init and tick frames; the host takes one job per frame, and
 * without a host the jobs simply wait. The threaded test lets several producers queue while the
 * host drains, so it can only fix the order within each thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "game/core/MainThreadQueue.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class MainThreadQueueTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MainThreadQueue::DropPendingJobsForTests();
  }
  void TearDown() override {
    // Dropped before the fixture goes away: a leftover job holds a pointer to it and would write
    // into a destroyed `ran` if a later test drained it.
    MainThreadQueue::DropPendingJobsForTests();
    EngineFixture::TearDown();
  }

  // A job that records `name` when it runs.
  MainThreadQueue::Action Record(std::string name) {
    // `name` is copied into the job because it runs frames after this call has returned.
    return [this, name] { ran.push_back(name); };
  }

  std::vector<std::string> ran;
};

TEST_F(MainThreadQueueTest, RunsOneJobPerFrameInOrderGiven) {
  MainThreadQueue::Init();
  MainThreadQueue::AddJob(Record("a"), Record("b"), Record("c"));
  EXPECT_TRUE(ran.empty()) << "queueing runs nothing";

  // The fourth row repeats the third: a frame with an empty queue must neither fail nor run the
  // last job again.
  const std::vector<std::vector<std::string>> afterFrame = {
      {"a"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c"}};
  for (size_t frame = 0; frame < afterFrame.size(); ++frame) {
    Frames(1);
    EXPECT_EQ(ran, afterFrame[frame]) << "after frame " << frame + 1;
  }
  EXPECT_EQ(MainThreadQueue::pendingJobs(), 0u);
}

TEST_F(MainThreadQueueTest, JobQueuedByAJobWaitsBehindTheOthers) {
  MainThreadQueue::Init();
  MainThreadQueue::AddJob([this] {
    ran.push_back("a");
    // Added while "a" is running, when "b" and "c" are already queued, so "d" has to come out
    // last.
    MainThreadQueue::AddJob(Record("d"));
  });
  MainThreadQueue::AddJob(Record("b"), Record("c"));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a"})) << "the new job must not run in the same frame";
  Frames(5);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(MainThreadQueueTest, JobsQueuedBeforeTheHostRunFromItsFirstFrame) {
  MainThreadQueue::AddJob(Record("early"), Record("later"));
  Frames(3);
  EXPECT_TRUE(ran.empty()) << "nothing drains the queue before Init";
  EXPECT_EQ(MainThreadQueue::Inst(), nullptr);

  MainThreadQueue::Init();
  ASSERT_NE(MainThreadQueue::Inst(), nullptr);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "later"}));
}

TEST_F(MainThreadQueueTest, HostIsUniqueAndSurvivesSceneLoads) {
  // The scene's object proves further down that the load took place; otherwise an unchanged host
  // would show nothing.
  SceneManager::AddToBuild("QueueTestScene", [](Scene&) { GameObject::Create("SceneObject"); });
  MainThreadQueue::Init();
  MainThreadQueue* host = MainThreadQueue::Inst();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject()->name(), "MainThreadQueue");
  MainThreadQueue::Init();
  EXPECT_EQ(MainThreadQueue::Inst(), host) << "a second Init must not make a second host";

  SceneManager::LoadScene("QueueTestScene");
  Frames(2);
  ASSERT_NE(GameObject::Find("SceneObject"), nullptr) << "the scene did not load";
  EXPECT_EQ(MainThreadQueue::Inst(), host);
  // An unchanged pointer does not show that the host still gets its frames; a job that runs does.
  MainThreadQueue::AddJob(Record("after load"));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"after load"}));
}

TEST_F(MainThreadQueueTest, ThrowingJobIsLoggedAndTheNextFrameGoesOn) {
  MainThreadQueue::Init();
  LogCapture log;
  MainThreadQueue::AddJob([] { throw std::runtime_error("job exploded"); }, Record("next"));
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("job exploded"));
  // The throwing job uses up its frame, so "next" has to wait for the following one.
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the failed job must not run again";
}

// Jobs from several threads all arrive, keep each thread's order, run on the main thread and
// still drain one per frame.
TEST_F(MainThreadQueueTest, JobsFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kJobsPerThread = 50;
  // Needs no lock as long as the jobs run on the main thread. The counter below is atomic because
  // it would be raised from other threads if that rule failed.
  std::vector<std::pair<int, int>> order;  // (thread, sequence) as run
  std::atomic<int> offMainThread{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kJobsPerThread; ++i) {
        // `t` and `i` are captured by value, since the job runs after the loop has moved on.
        MainThreadQueue::AddJob([&, t, i] {
          if (!MainThread::IsMainThread()) ++offMainThread;
          order.emplace_back(t, i);
        });
      }
    });
  }
  MainThreadQueue::Init();
  go = true;
  Frames(3);  // the host drains while the producers are still queueing
  for (auto& p : producers) p.join();

  const size_t total = kThreads * kJobsPerThread;
  // Holds for any timing: 4 x 50 = 200 jobs are either still queued or already run, and three
  // frames can have run three at most, so plenty are left for the exact count below.
  ASSERT_EQ(MainThreadQueue::pendingJobs() + order.size(), total);
  const size_t before = order.size();
  Frames(10);
  EXPECT_EQ(order.size(), before + 10);
  Frames(static_cast<int>(total));
  ASSERT_EQ(order.size(), total);
  EXPECT_EQ(offMainThread.load(), 0);

  std::map<int, int> next;
  // A missing map entry starts at 0, so each thread's first job must be number 0 and each later
  // one exactly one higher.
  for (auto [t, i] : order) {
    EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
    next[t] = i + 1;
  }
}

}  // namespace
}  // namespace sc
