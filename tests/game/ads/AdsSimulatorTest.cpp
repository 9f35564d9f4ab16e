// The two SDK simulators on their own: the behaviour the adapters rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "tests/game/ads/AdsFixture.h"

namespace sc {
namespace {

using G = GoogleAdsSimulator;
using V = VideoAdsSimulator;

class AdsSimulatorSettingsTest : public test::AdsFixture {};

// Apply returns an error text on failure and an empty optional on success, so has_value() here
// means the line was refused.
TEST_F(AdsSimulatorSettingsTest, BadCommandLineIsRefusedWholeAndChangesNothing) {
  const char* bad[] = {"fill=2",         "fill=half",         "colour=red",
                       "threads=0",      "loadError=OOPS",    "autoClose=maybe",
                       "fill=0.5 nokey", "googleads.fill=-1", "loadMessage="};
  for (const char* text : bad) {
    // The valid showDuration=9 stands first, so applying the entries one by one would leave 9
    // behind when the bad one is reached. Finding the default duration afterwards shows that a
    // single bad entry discards the whole text.
    auto error = AdsSimulatorSettings::Apply(std::string("showDuration=9,") + text);
    ASSERT_TRUE(error.has_value()) << text;
    EXPECT_NE(error->find("ads setting"), std::string::npos) << *error;
    EXPECT_FLOAT_EQ(G::settings().showDuration, AdsSimulatorSettings{}.showDuration) << text;
  }
}

TEST_F(AdsSimulatorSettingsTest, OverridesTargetANetworkAndOutliveReconfiguration) {
  // Commas and spaces both separate entries. A bare key reaches both networks, while the videoads.
  // prefix confines completion to the second, so the first keeps its 1.
  ASSERT_FALSE(AdsSimulatorSettings::Apply("fill=0.25 videoads.completion=0,lockstep=false"));
  EXPECT_FLOAT_EQ(G::settings().fill, 0.25f);
  EXPECT_FLOAT_EQ(V::settings().fill, 0.25f);
  EXPECT_FLOAT_EQ(G::settings().completion, 1.f);
  EXPECT_FLOAT_EQ(V::settings().completion, 0.f);
  AdsSimulatorSettings base;
  base.fill = 1;
  base.showDuration = 2;
  // Configure lays the overrides over the new base: fill stays 0.25 although the base asks for 1,
  // while showDuration, which no override names, becomes 2.
  G::Configure(base);
  V::Configure(base);
  EXPECT_FLOAT_EQ(G::settings().fill, 0.25f);
  EXPECT_FLOAT_EQ(G::settings().showDuration, 2.f);
  EXPECT_FLOAT_EQ(V::settings().completion, 0.f);
  EXPECT_FALSE(V::settings().lockstep);
}

TEST_F(AdsSimulatorSettingsTest, OfflineForBringsTheDeviceOnlineLater) {
  ASSERT_FALSE(AdsSimulatorSettings::Apply("offlineFor=3"));
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
  // The two waits add up to 3.1 s and so bracket the 3 s limit: still offline at 2.9, online by
  // 3.1.
  Seconds(2.9);
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
  Seconds(0.2);
  EXPECT_NE(Platform::internetReachability(), NetworkReachability::NotReachable);
}

class GoogleAdsSimulatorTest : public test::AdsFixture {
 protected:
  // The half-second load latency gives the tests a window in which a load is still pending. The
  // initialisation latency stays 0, so one frame after Initialize is enough.
  void SetUp() override {
    AdsFixture::SetUp();
    AdsSimulatorSettings s = Fast();
    s.loadLatency = 0.5f;
    G::settings(s);
    G::Initialize({});
    Frames(1);
  }
};

TEST_F(GoogleAdsSimulatorTest, NotificationsArriveOnAWorkerAfterTheLatency) {
  // This is a plain variable written on the worker. The callback sets it before the atomic
  // increment, and the test reads it after seeing calls at 1, so the counter also publishes the
  // thread id. Swapping the two statements in the callback would make the read a race.
  std::thread::id where;
  std::atomic<int> calls{0};
  G::BannerView banner("unit", G::AdSize::SmartBanner, G::AdPosition::Top);
  banner.OnBannerAdLoaded([&] {
    where = std::this_thread::get_id();
    ++calls;
  });
  banner.LoadAd(G::AdRequest::Builder().Build());
  // Checks at 0.4 s and 0.6 s bracket the 0.5 s latency.
  Seconds(0.4);
  EXPECT_EQ(calls, 0);
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(where, std::this_thread::get_id());
}

TEST_F(GoogleAdsSimulatorTest, AnAdvertShowsOnceAndNeverBeforeLoadingOrOverAnother) {
  G::InterstitialAd early("unit");
  LogCapture log;
  early.Show();
  EXPECT_FALSE(TestAdvertScreen::busy());

  G::InterstitialAd first("unit"), second("unit");
  first.LoadAd({});
  second.LoadAd({});
  Seconds(0.6);
  ASSERT_TRUE(first.IsLoaded() && second.IsLoaded());
  first.Show();
  EXPECT_TRUE(TestAdvertScreen::busy());
  // Showing uses the advert up: it stops being loaded as soon as Show succeeds, not when the
  // advert closes.
  EXPECT_FALSE(first.IsLoaded());
  second.Show();  // the screen is taken
  // A refused Show must not use the advert up, because the same object is shown successfully
  // further down.
  EXPECT_TRUE(second.IsLoaded());
  Seconds(1.1);
  EXPECT_FALSE(TestAdvertScreen::busy());
  first.Show();  // shown already
  EXPECT_FALSE(TestAdvertScreen::busy());
  second.Show();
  EXPECT_TRUE(TestAdvertScreen::busy());
  // The three failures are early (never loaded), second while first held the screen, and first
  // when asked again. The two shows are first, then second on its later try.
  EXPECT_EQ(G::stats().showFailures, 3u);
  EXPECT_EQ(G::stats().shows, 2u);
}

TEST_F(GoogleAdsSimulatorTest, AppOpenAdvertExpiresFourHoursAfterLoading) {
  for (double age : {3.9 * 3600, 4.0 * 3600}) {
    SCOPED_TRACE(age);
    std::shared_ptr<G::AppOpenAd> ad;
    std::atomic<int> dismissed{0};
    G::AppOpenAd::Load("unit", G::ScreenOrientation::Landscape, {},
                       [&](std::shared_ptr<G::AppOpenAd> a, std::optional<G::AdError>) { ad = a; });
    Seconds(0.6);
    ASSERT_TRUE(ad);
    ad->OnAdDidDismissFullScreenContent([&] { ++dismissed; });
    // Age counts from the advert's own load time, since part of the 0.6 s wait above went by
    // before it was loaded.
    const double loaded = ad->loadedAt();
    while (Time::realtimeSinceStartupAsDouble() - loaded < age) Frames(1, 60);
    ad->Show();
    // The limit itself counts as expired: an advert whose age equals the lifetime must not show,
    // hence >= and not >.
    const bool expired = age >= G::kAppOpenLifetime;
    EXPECT_EQ(TestAdvertScreen::busy(), !expired);
    Seconds(1.1);
    EXPECT_EQ(dismissed, 1);  // closed after showing, or reported at once when expired
    EXPECT_FALSE(TestAdvertScreen::busy());
  }
}

TEST_F(GoogleAdsSimulatorTest, EqualRandomStatesGiveEqualFills) {
  auto pattern = [] {
    AdsSimulatorSettings s = Fast();
    s.fill = 0.5f;
    // Setting the state again on each call restarts the random sequence, so both runs of the
    // lambda draw the same numbers.
    s.randomState = 77;
    G::settings(s);
    std::vector<std::unique_ptr<G::InterstitialAd>> ads;
    for (int i = 0; i < 24; ++i) {
      ads.push_back(std::make_unique<G::InterstitialAd>("unit"));
      ads.back()->LoadAd({});
    }
    Frames(2);
    std::vector<bool> filled;
    for (auto& a : ads) filled.push_back(a->IsLoaded());
    return filled;
  };
  const auto a = pattern(), b = pattern();
  EXPECT_EQ(a, b);
  // Two identical patterns would prove nothing if every load were filled or every one refused, so
  // both outcomes must occur among the 24.
  EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
  EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

// Records what the second network reports, from whichever thread it arrives on.
struct Recorder : V::InitializationListener, V::LoadListener, V::ShowListener {
  std::mutex lock;
  std::vector<std::string> events;
  // Latches to false with the first event that arrives on the main thread and stays so; Take does
  // not reset it.
  bool offMainThread = true;
  void Add(std::string e) {
    std::lock_guard g(lock);
    offMainThread = offMainThread && !MainThread::IsMainThread();
    events.push_back(std::move(e));
  }
  // Hands over the events and leaves the list empty, so each check sees just what arrived since
  // the previous one.
  std::vector<std::string> Take() {
    std::lock_guard g(lock);
    return std::exchange(events, {});
  }
  void OnInitializationComplete() override { Add("init"); }
  void OnInitializationFailed(V::InitializationError e, const std::string& m) override {
    Add(std::string("init failed ") + V::Name(e) + " " + m);
  }
  void OnAdLoaded(const std::string& p) override { Add("loaded " + p); }
  void OnAdFailedToLoad(const std::string& p, V::LoadError e, const std::string&) override {
    Add("load failed " + p + " " + V::Name(e));
  }
  void OnShowFailure(const std::string& p, V::ShowError e, const std::string&) override {
    Add("show failed " + p + " " + V::Name(e));
  }
  void OnShowStart(const std::string& p) override { Add("start " + p); }
  void OnShowClick(const std::string& p) override { Add("click " + p); }
  void OnShowComplete(const std::string& p, V::ShowCompletionState s) override {
    Add("complete " + p + " " + V::Name(s));
  }
};

class VideoAdsSimulatorTest : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    V::settings(Fast());
    V::Initialize("game", true, rec);
    Frames(1);
    // Drops the "init" event, so each test starts from an empty record.
    rec->Take();
  }
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(VideoAdsSimulatorTest, PlacementLifecycleOnWorkerThreads) {
  using Events = std::vector<std::string>;
  V::Show("video", rec);
  Frames(1);
  EXPECT_EQ(rec->Take(), (Events{"show failed video NOT_READY"}));

  V::Load("video", rec);
  Frames(1);
  V::Show("video", rec);
  Frames(1);
  TestAdvertScreen::Click();
  // The first Show has already used up the placement's load, so the answer is NOT_READY although
  // an advert is on the screen. ALREADY_SHOWING is the answer for a placement that is still
  // loaded.
  V::Show("video", rec);  // shows once
  Seconds(1.1);
  EXPECT_EQ(rec->Take(), (Events{"loaded video", "start video", "click video",
                                 "show failed video NOT_READY", "complete video COMPLETED"}));
  EXPECT_TRUE(rec->offMainThread);
}

TEST_F(VideoAdsSimulatorTest, CompletionFollowsSettingsAndEarlyClose) {
  const struct {
    float completion;
    bool closeEarly;
    const char* state;
  } cases[] = {{1, false, "COMPLETED"}, {0, false, "SKIPPED"}, {1, true, "SKIPPED"}};
  // The third case would complete by its settings; closing it during its one second turns it into
  // SKIPPED.
  for (const auto& c : cases) {
    AdsSimulatorSettings s = Fast();
    s.completion = c.completion;
    V::settings(s);
    V::Load("video", rec);
    Frames(1);
    V::Show("video", rec);
    Frames(2);
    if (c.closeEarly) TestAdvertScreen::Close();
    Seconds(1.1);
    const auto events = rec->Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), std::string("complete video ") + c.state);
  }
}

TEST_F(VideoAdsSimulatorTest, FullScreenShowFailsOverAnotherNetworksAdvert) {
  G::settings(Fast());
  G::Initialize({});
  Frames(1);
  G::RewardedAd other("unit");
  other.LoadAd({});
  V::Load("video", rec);
  Frames(1);
  // Both networks share one screen, so the first network's advert blocks the second's.
  other.Show();
  V::Show("video", rec);
  Frames(1);
  const auto events = rec->Take();
  EXPECT_EQ(events.back(), "show failed video ALREADY_SHOWING");
  // The refusal leaves the placement loaded, so it can be shown later without another load.
  EXPECT_TRUE(V::isLoaded("video"));
}

TEST_F(VideoAdsSimulatorTest, FailuresCarryTheConfiguredErrors) {
  AdsSimulatorSettings s = Fast();
  ASSERT_FALSE(AdsSimulatorSettings::ApplyTo(s, AdsSimulatorSettings::Network::VideoAds,
                                             "loadFailure=1,loadError=TIMEOUT"));
  V::settings(s);
  V::Load("a", rec);
  Frames(1);
  EXPECT_EQ(rec->Take(), std::vector<std::string>{"load failed a TIMEOUT"});

  // SetUp has already initialised this network successfully; the reset clears that, so the failing
  // Initialize starts afresh.
  V::Reset();
  s.loadFailure = 0;
  s.initFails = true;
  V::settings(s);
  V::Initialize("game", false, rec);
  Frames(1);
  EXPECT_FALSE(V::isInitialized());
  ASSERT_EQ(rec->Take().size(), 1u);
}

}  // namespace
}  // namespace sc
