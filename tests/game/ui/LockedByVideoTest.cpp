// Buttons behind a rewarded video at each frequency, pressed through their button, with the
// video offer answered by a tap and the simulated networks' rewards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/ui/LockedByVideo.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

using F = LockedByVideo::Frequency;

class LockedByVideoTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    LockedByVideo::WatchedForSession().clear();
    Store::Reset();
    EnterWithPopUps("MainMenu");
  }
  void TearDown() override {
    LockedByVideo::WatchedForSession().clear();
    Store::Reset();
    UiFixture::TearDown();
  }
  void StartVideos(float fill = 1, float completion = 1) {
    AdsSimulatorSettings s = Fast();
    s.fill = fill;
    s.completion = completion;
    StartAds(s, s);
  }

  // A plain button behind a video; its protected action counts presses.
  struct Locked {
    Button* button = nullptr;
    LockedByVideo* lock = nullptr;
    std::shared_ptr<int> acted = std::make_shared<int>(0);
  };
  static Locked Make(F frequency, const std::string& id) {
    Locked l;
    GameObject* obj = GameObject::Create("Locked_" + id);
    l.button = obj->AddComponent<Button>();
    l.lock = obj->AddComponent<LockedByVideo>();
    l.lock->frequency = frequency;
    l.lock->ID = id;
    l.lock->onClick.AddListener([acted = l.acted] { ++*acted; });
    // A handler set on the button itself is replaced: only onClick is the protected action.
    l.button->onClick.AddListener([acted = l.acted] { *acted += 100; });
    Frames(1);
    return l;
  }
  // Presses, accepts the offer if one opens, and waits for the reward. Returns whether a video
  // was asked for.
  bool Press(const Locked& l) {
    WaitForAdverts();
    const int before = *l.acted;
    l.button->onClick.Invoke();
    Frames(1);
    if (ShownPopUp() != PopUp::ID::WatchVideo) return false;
    EXPECT_EQ(*l.acted, before) << "nothing happens before the video";
    Tap("btn_Yes");
    FramesUntil([&] { return *l.acted != before; }, 300);
    return true;
  }
  static std::string MessageTitle() {
    PopUp* p = PopUp::active();
    return p && p->id() == PopUp::ID::Message && p->Title ? p->Title->text() : "";
  }
};

// The first press asks for a video and acts after it; what later presses, the saved key, the
// run's map and a restart (a fresh run on the same save) then do depends on the frequency.
TEST_F(LockedByVideoTest, EachFrequencyAsksAsOftenAsItSays) {
  struct Case {
    F frequency;
    const char* id;
    bool secondAsks;  // in the same run
    bool savedKey;    // "Watched_" + id holds 1 afterwards
    bool inSession;   // the run's map holds id afterwards
    bool askedAfterRestart;
  };
  const Case cases[] = {
      {F::Everytime, "Every", true, false, false, true},
      {F::PerSession, "Session", false, false, true, true},
      {F::PerInstallation, "Install", false, true, false, false},
      {F::PerInstallation, "", true, false, false, true},  // an empty ID is never remembered
  };
  StartVideos();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(detail::EnumToName(c.frequency)) + " '" + c.id + "'");
    Locked l = Make(c.frequency, c.id);
    EXPECT_FALSE(l.lock->unlocked());
    ASSERT_TRUE(Press(l)) << "the first press asks for a video";
    EXPECT_EQ(*l.acted, 1) << "acted once, after the reward";
    Frames(2);
    EXPECT_EQ(Press(l), c.secondAsks);
    EXPECT_EQ(*l.acted, 2);
    EXPECT_EQ(l.lock->unlocked(), !c.secondAsks);
    EXPECT_EQ(KeyValueStore::Current().GetInt(SavedKeys::Watched(c.id), 0) == 1, c.savedKey);
    EXPECT_EQ(LockedByVideo::WatchedForSession().count(c.id) == 1, c.inSession);

    // A restart: the run's map is gone, the save stays, the button is made anew.
    LockedByVideo::WatchedForSession().clear();
    Destroy(l.button->gameObject());
    Locked again = Make(c.frequency, c.id);
    EXPECT_EQ(Press(again), c.askedAfterRestart);
    EXPECT_EQ(*again.acted, 1);
    Destroy(again.button->gameObject());
    Frames(1);
  }
}

TEST_F(LockedByVideoTest, ButtonsWithTheSameIdShareTheirWatchedState) {
  StartVideos();
  for (F f : {F::PerSession, F::PerInstallation}) {
    SCOPED_TRACE(detail::EnumToName(f));
    const std::string id = std::string("Shared") + detail::EnumToName(f);
    Locked first = Make(f, id);
    Locked second = Make(f, id);
    ASSERT_TRUE(Press(first));
    EXPECT_FALSE(Press(second)) << "watched through the other button";
    EXPECT_EQ(*second.acted, 1);
    // One made after the video acts from its first press, whatever its own frequency.
    Locked later = Make(F::Everytime, id);
    EXPECT_TRUE(later.lock->unlocked());
    EXPECT_FALSE(Press(later));
    EXPECT_EQ(*later.acted, 1);
  }
}

// An unavailable or unfinished video leaves the button locked and says why.
TEST_F(LockedByVideoTest, AMissingOrSkippedVideoKeepsTheLockAndSaysSo) {
  struct Case {
    const char* what;
    float fill, completion;
    const char* title;
  };
  for (const Case& c :
       {Case{"no advert", 0.f, 1.f, "No video"}, Case{"skipped", 1.f, 0.f, "No reward"}}) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    ResetAds();
    MainThreadQueue::Init();
    LockedByVideo::WatchedForSession().clear();
    EnterWithPopUps("MainMenu");
    StartVideos(c.fill, c.completion);
    Locked l = Make(F::PerInstallation, std::string("Fails") + c.what);
    ASSERT_TRUE(Press(l));
    ASSERT_TRUE(FramesUntil([] { return !MessageTitle().empty(); }, 400));
    EXPECT_EQ(MessageTitle(), c.title);
    EXPECT_EQ(*l.acted, 0);
    EXPECT_FALSE(l.lock->unlocked());
    EXPECT_FALSE(LockedByVideo::WatchedForInstallation(l.lock->ID));
    WaitForAdverts();
    Tap("btn_Yes");
    EXPECT_TRUE(Press(l)) << "still asks for a video";
  }
}

// The shop's own locked offers: the hot deal once a run, the VIP bundle once ever; the video's
// reward starts the purchase at once.
TEST_F(LockedByVideoTest, TheShopsOffersSellAfterTheirVideo) {
  StartVideos();
  Shop::Show(2, Panel::active());
  Frames(1);
  struct Case {
    const char* button;
    const char* id;
    F frequency;
    int coins;
  };
  for (const Case& c : {Case{"btn_HotDeal", "HotDeal", F::PerSession, 10000},
                        Case{"btn_VipBundle", "VipBundle", F::PerInstallation, 60000}}) {
    SCOPED_TRACE(c.button);
    auto* lock = GameObject::Find(c.button)->GetComponent<LockedByVideo>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->frequency, c.frequency);
    EXPECT_EQ(lock->ID, c.id);
    ASSERT_TRUE(lock->lockMark);
    EXPECT_TRUE(lock->lockMark->activeSelf()) << "the video badge shows while locked";
    for (int press = 0; press < 2; ++press) {
      WaitForAdverts();
      const int coins = Core::Coins();
      Tap(c.button);
      EXPECT_EQ(ShownPopUp() == PopUp::ID::WatchVideo, press == 0);
      if (press == 0) Tap("btn_Yes");
      ASSERT_TRUE(FramesUntil([&] { return Core::Coins() == coins + c.coins; }, 400));
      ASSERT_TRUE(FramesUntil([] { return !MessageTitle().empty(); }, 50));
      EXPECT_EQ(MessageTitle(), "Thank you!");
      WaitForAdverts();
      Tap("btn_Yes");
    }
    EXPECT_FALSE(lock->lockMark->activeSelf()) << "no badge once unlocked";
  }
}

}  // namespace
}  // namespace sc
