// Both simulators deliver from 4 worker threads each, without lockstep, while the main loop
// runs the facade's rewarded flow and a stream of extra loads: every completed reward is
// granted exactly once, on the main thread, and no skipped one is. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "tests/game/ads/AdsFixture.h"

namespace sc {
namespace {

using ID = AdsNetwork::ID;
using G = GoogleAdsSimulator;
using V = VideoAdsSimulator;

struct CountingListener : V::LoadListener {
  std::atomic<int> loaded{0};
  void OnAdLoaded(const std::string&) override { ++loaded; }
  void OnAdFailedToLoad(const std::string&, V::LoadError, const std::string&) override {}
};

uint64_t Ended() {
  const auto g = G::stats(), v = V::stats();
  return g.completed + g.skipped + v.completed + v.skipped;
}
uint64_t Completed() { return G::stats().completed + V::stats().completed; }
uint64_t Shows() { return G::stats().shows + V::stats().shows; }

class AdsTest : public test::AdsFixture {};

TEST_F(AdsTest, EveryCompletedRewardGrantedOnceWhileEightThreadsDeliver) {
  const bool echo = Log::echo();
  Log::echo(false);  // some ten thousand lines
  AdsSimulatorSettings s = Fast();
  s.showDuration = 0;
  s.completion = 0.5f;
  s.threads = 4;
  s.lockstep = false;
  s.randomState = 2024;
  // Without lockstep the frames do not wait for the workers: waits are bounded by a generous
  // wall-clock guard against hangs, never by a frame count.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  auto inTime = [&] { return std::chrono::steady_clock::now() < deadline; };
  auto tick = [] {
    Frames(1);
    std::this_thread::yield();
  };
  auto waitFor = [&](const std::function<bool()>& done) {
    while (!done() && inTime()) tick();
    return done();
  };
  StartAds(s, s);
  ASSERT_TRUE(waitFor([] { return Ads::HasRewarded(); }));

  int frames = 0;
  auto burst = std::make_shared<CountingListener>();
  std::deque<std::unique_ptr<G::InterstitialAd>> extra;
  auto Frame = [&] {
    // Extra traffic so that several workers deliver at once while the main loop runs (kept
    // bounded when the workers fall behind).
    if (G::pending() + V::pending() < 64) {
      for (int i = 0; i < 3; ++i) {
        extra.push_back(std::make_unique<G::InterstitialAd>("extra"));
        extra.back()->LoadAd({});
      }
      while (extra.size() > 48) extra.pop_front();
      for (int i = 0; i < 4; ++i) V::Load("Burst_" + std::to_string(i), burst);
    }
    tick();
    ++frames;
  };

  std::vector<int> runs;      // per request: how often its reward action ran
  std::vector<int> expected;  // per request: 1 when its video completed
  bool allOnMain = true;
  constexpr uint64_t kNotifications = 10000;
  while (G::delivered() + V::delivered() < kNotifications && inTime()) {
    const int i = static_cast<int>(runs.size());
    runs.push_back(0);
    expected.push_back(0);
    const uint64_t shows = Shows(), ended = Ended(), completed = Completed();
    Ads::ShowRewarded(
        [&runs, &allOnMain, i] {
          ++runs[i];
          allOnMain = allOnMain && MainThread::IsMainThread();
        },
        {i % 2 ? ID::VIDEOADS : ID::GOOGLEADS});
    if (Shows() == shows) {  // nothing ready on that network yet
      Frame();
      continue;
    }
    while (Ended() == ended && inTime()) Frame();
    if (Completed() > completed) {
      expected[i] = 1;
      while (runs[i] == 0 && inTime()) Frame();
    }
  }
  // Let everything in flight land.
  ASSERT_TRUE(waitFor([] {
    return G::pending() == 0 && V::pending() == 0 && MainThreadQueue::pendingJobs() == 0 &&
           !TestAdvertScreen::busy();
  }));
  Frames(10);

  EXPECT_GE(G::delivered() + V::delivered(), kNotifications);
  EXPECT_TRUE(inTime()) << "hang guard";
  EXPECT_TRUE(allOnMain);
  int granted = 0, completedVideos = 0, skippedVideos = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i], expected[i]) << "request " << i;
    granted += runs[i];
    completedVideos += expected[i];
  }
  skippedVideos = static_cast<int>(G::stats().skipped + V::stats().skipped);
  EXPECT_EQ(granted, completedVideos);
  EXPECT_GT(completedVideos, 0);
  EXPECT_GT(skippedVideos, 0);
  EXPECT_GT(burst->loaded.load(), 0);
  RecordProperty("requests", static_cast<int>(runs.size()));
  RecordProperty("granted", granted);
  RecordProperty("skipped", skippedVideos);
  RecordProperty("notifications", static_cast<int>(G::delivered() + V::delivered()));
  RecordProperty("frames", frames);
  Log::echo(echo);
}

}  // namespace
}  // namespace sc
