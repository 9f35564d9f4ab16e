#pragma once
// A fresh advertising world per test: both simulators reset (fast, deterministic settings),
// the device online, an empty job queue with its host, no banner active.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/ads/GoogleAdsSimulator.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/services/ads/VideoAdsSimulator.h"
#include "game/ads/Ads.h"
#include "game/core/MainThreadQueue.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

class AdsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetAds();
    MainThreadQueue::Init();
  }
  void TearDown() override {
    ResetAds();
    EngineFixture::TearDown();
  }

  static void ResetAds() {
    AdsSimulatorSettings::ClearOverrides();
    GoogleAdsSimulator::Reset();
    VideoAdsSimulator::Reset();
    TestAdvertScreen::Reset();
    MainThreadQueue::DropPendingJobsForTests();
    Platform::Reset();
    AdsNetwork::ActiveBanner(AdsNetwork::ID::NONE);
  }

  // Immediate notifications, a 1-second advert, everything filled and completed.
  static AdsSimulatorSettings Fast() {
    AdsSimulatorSettings s;
    s.loadLatency = 0;
    s.initLatency = 0;
    s.showDuration = 1;
    return s;
  }
  static void Configure(const AdsSimulatorSettings& google, const AdsSimulatorSettings& video) {
    GoogleAdsSimulator::settings(google);
    VideoAdsSimulator::settings(video);
  }

  // Loads the asset, applies the settings and runs the start-up until both networks have
  // initialised and their preloads have landed.
  static Ads* StartAds(const AdsSimulatorSettings& google = Fast(),
                       const AdsSimulatorSettings& video = Fast()) {
    Ads* ads = Ads::Inst();
    Configure(google, video);
    Ads::StartUp();
    Frames(40);
    return ads;
  }

  static std::shared_ptr<AdsNetwork> Network(AdsNetwork::ID id) {
    for (const auto& n : Ads::Inst()->config.networks)
      if (n->NetworkID == id) return n;
    return nullptr;
  }

  // Ticks until `done` holds (at most `limit` frames); returns whether it did.
  static bool FramesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Index of the first log line containing `fragment` at or after `from`, or -1.
  static int LineIndex(const LogCapture& log, const std::string& fragment, int from = 0) {
    const auto lines = log.lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].text.find(fragment) != std::string::npos) return i;
    return -1;
  }
  static int CountExact(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.text == text;
    return n;
  }
};

}  // namespace sc::test
