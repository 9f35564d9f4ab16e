/*
 * Checks which sounds the game starts, and how loud, by entering scenes, calling the audio manager
 * and then reading the headless backend's record of plays. Counts run on within a test until
 * Clear, so an expectation is either a running total or follows a Clear. Two tests also make calls
 * before Enter, when there is no manager yet, to pin down that nothing plays then. Frames moves
 * the game on between steps, which matters wherever sounds are merged, thinned out or faded in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "game/core/AudioManager.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

class AudioManagerTest : public test::SceneFlowFixture {
 protected:
  // Clips are counted by bare file name: a sound asked for as "Sounds/explosion" is found here as
  // "explosion".
  static int Plays(const char* clip) { return Audio::headless().CountOf(clip); }
  // Returns once the loading screen has switched itself off. A fatal assertion needs a void
  // function and leaves only this helper, so the calling test goes on after a failed wait.
  static void LoadAndSettle(SceneID scene) {
    Loading::Load(scene, 2.5f, AdFormat::NONE);
    ASSERT_GT(SecondsUntil([] { return !Loading::Inst()->gameObject()->activeSelf(); }), 0);
  }
};

TEST_F(AudioManagerTest, SameMusicClipIsNotRestarted) {
  Enter("MainMenu");  // the first scene: the sound manager appears only after it has loaded
  ASSERT_EQ(Plays("music_menu"), 0);
  AudioManager::Music(Menu::Inst()->Music);
  AudioManager::Music(Menu::Inst()->Music);
  AudioManager::Music(nullptr);  // the menu's music again
  EXPECT_EQ(Plays("music_menu"), 1);

  // Each play scene has its own music; reloading a scene does not restart it.
  LoadAndSettle(SceneID::Race);
  EXPECT_EQ(Plays("music_race"), 1);
  LoadAndSettle(SceneID::Gameplay);
  EXPECT_EQ(Plays("music_city"), 1);
  LoadAndSettle(SceneID::Gameplay);
  EXPECT_EQ(Plays("music_city"), 1);
  // Nothing is cleared in this test, so totals run on: the menu's clip started once above and
  // starts again here because other music came in between, which makes 2.
  LoadAndSettle(SceneID::MainMenu);
  EXPECT_EQ(Plays("music_menu"), 2);
}

TEST_F(AudioManagerTest, ClickPlaysOncePerCallAndOnEveryBarStep) {
  AudioManager::Click();
  AudioManager::Music(nullptr);
  EXPECT_TRUE(Audio::headless().plays().empty()) << "no sound manager yet: nothing plays";

  Enter("Gameplay");
  AudioManager::Click();
  AudioManager::Click();
  EXPECT_EQ(Plays("ui_click"), 2);

  // Drops the two clicks above, leaving only those of the loading bar to count. BarSteps must be
  // given the same 2.5 that LoadAndSettle passes to the load.
  Audio::headless().Clear();
  LoadAndSettle(SceneID::Race);
  EXPECT_EQ(Plays("ui_click"), static_cast<int>(BarSteps(2.5f).size()))
      << "one click per update of the bar";
}

TEST_F(AudioManagerTest, SavedVolumesReachTheGroupsWhenTheManagerComes) {
  // When `stored` is false the music and effects columns are not written. In the last row -0.5 is
  // heard as 0 and 4 as 1.
  struct Case {
    const char* name;
    bool stored;
    float music, effects;
    float heardMusic, heardEffects;
  } cases[] = {
      {"fresh installation: the defaults", false, 0, 0, AudioManager::kMusicVolumeDefault,
       AudioManager::kEffectsVolumeDefault},
      {"saved values", true, 0.3f, 0.6f, 0.3f, 0.6f},
      {"outside 0..1: clamped", true, -0.5f, 4.0f, 0.0f, 1.0f},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {  // each case a fresh run of the game
      // The framework runs SetUp before the first case and TearDown after the last, so this pair
      // in between keeps the two balanced.
      TearDown();
      SetUp();
    }
    first = false;
    if (c.stored) {
      // Has to come before Enter, as the saved values are taken up when the manager appears.
      KeyValueStore::Current().SetFloat(AudioManager::kMusicVolumeKey, c.music);
      KeyValueStore::Current().SetFloat(AudioManager::kEffectsVolumeKey, c.effects);
    }
    // The group can be reached before there is a manager. 0.123 is the result of neither saved
    // row, so those rows pass only if the manager's arrival overwrites it.
    AudioManager::MusicGroup()->volume(0.123f);  // left over from an earlier run
    Enter("MainMenu");
    EXPECT_FLOAT_EQ(AudioManager::MusicGroup()->volume(), c.heardMusic);
    EXPECT_FLOAT_EQ(AudioManager::EffectsGroup()->volume(), c.heardEffects);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), c.heardMusic);
    EXPECT_EQ(AudioMixerGroup::fallback(), AudioManager::EffectsGroup())
        << "sources without a group follow the effects volume";
  }
}

TEST_F(AudioManagerTest, ChangedVolumesAreSavedAndHeardAtOnce) {
  Enter("MainMenu");
  AudioManager::MusicVolume(0.25f);
  // Above the range: both the group and the store must end at 1, so the value is clamped before it
  // is saved.
  AudioManager::EffectsVolume(2.0f);
  EXPECT_FLOAT_EQ(AudioManager::MusicGroup()->volume(), 0.25f);
  EXPECT_FLOAT_EQ(KeyValueStore::Current().GetFloat(AudioManager::kMusicVolumeKey), 0.25f);
  EXPECT_FLOAT_EQ(AudioManager::EffectsGroup()->volume(), 1.0f);
  EXPECT_FLOAT_EQ(KeyValueStore::Current().GetFloat(AudioManager::kEffectsVolumeKey), 1.0f);
  EXPECT_FLOAT_EQ(AudioManager::UIGroup()->effectiveVolume(), 1.0f);
  AudioManager::EffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioManager::UIGroup()->effectiveVolume(), 0.5f) << "the UI is under effects";

  LogCapture log;
  // A NaN compares false with both ends of a range, so a plain clamp need not stop it. It must be
  // refused, with the earlier 0.25 left in place.
  AudioManager::MusicVolume(std::nanf(""));
  EXPECT_TRUE(log.Contains("Settings_MusicVolume is not a number; kept"));
  EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(AudioManager::MusicGroup()->volume(), 0.25f);
  AudioManager::MusicVolume(AudioManager::kMusicVolumeDefault);
  AudioManager::EffectsVolume(AudioManager::kEffectsVolumeDefault);
}

TEST_F(AudioManagerTest, ButtonsSoundByWhatTheyDoOncePerPress) {
  Enter("MainMenu");
  struct Case {
    const char* button;
    const char* clip;
  } cases[] = {
      {"btn_Back", "ui_back"},      {"btn_Home", "ui_back"},    {"btn_Close", "ui_back"},
      {"btn_Play", "ui_confirm"},   {"btn_Next", "ui_confirm"}, {"btn_Buy", "ui_confirm"},
      {"btn_Settings", "ui_click"}, {"Toggle", "ui_click"},
  };
  GameObject* obj = GameObject::Create("btn");
  auto* button = obj->AddComponent<Button>();
  int clicked = 0;
  // This handler asks for a click of its own during the press, yet one play is expected in all:
  // the button's sound stands in for it.
  button->onClick.AddListener([&] {
    ++clicked;
    AudioManager::Click();  // as a panel's own handler does
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Audio::headless().Clear();
    // The sound goes by the object's name at the moment of the press, so one button serves every
    // row.
    obj->name(c.button);
    button->OnPointerClick(PointerEvent{});
    button->OnPointerClick(PointerEvent{});  // a second button under the same press
    EXPECT_EQ(Audio::headless().totalPlays(), 1);
    EXPECT_EQ(Plays(c.clip), 1);
    // Ends the press. Without a new frame the next row's button would count as part of this one
    // and stay silent.
    Frames(1);
  }
  // Only the sound is merged: the handler still runs for both presses of each row, 2 x 8 = 16
  // times.
  EXPECT_EQ(clicked, 2 * static_cast<int>(std::size(cases)));
  Audio::headless().Clear();
  AudioManager::Click();
  AudioManager::Click();
  EXPECT_EQ(Plays("ui_click"), 2) << "clicks of their own, without a button, all play";
}

TEST_F(AudioManagerTest, WorldSoundsArePlacedAndAPileOfTheSameIsThinned) {
  AudioManager::PlayAt("Sounds/explosion", Vector3::zero());
  EXPECT_EQ(Audio::headless().totalPlays(), 0) << "no sound manager yet";
  Enter("MainMenu");
  Audio::headless().Clear();
  // Six explosions in one frame, 10 units apart, give three plays: the limit goes by clip, not by
  // place. The light impact has its own count and is still heard.
  for (int i = 0; i < 6; ++i) AudioManager::PlayAt("Sounds/explosion", Vector3(10.0f * i, 0, 5));
  AudioManager::PlayAt("Sounds/impact_light", Vector3(1, 2, 3));
  EXPECT_EQ(Plays("explosion"), 3);
  EXPECT_EQ(Plays("impact_light"), 1);
  const AudioPlayRecord& last = Audio::headless().plays().back();
  const auto* voice = dynamic_cast<const AudioSource*>(Object::Resolve(last.sourceId));
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(voice->spatialBlend, 1.0f);
  // At 0.02 s a frame this is 0.1 s, enough for the limit to let the clip through again: 3 + 1 =
  // 4.
  Frames(5);
  AudioManager::PlayAt("Sounds/explosion", Vector3::zero());
  EXPECT_EQ(Plays("explosion"), 4) << "a little later it is heard again";

  LogCapture log;
  AudioManager::PlayAt("Sounds/no_such_sound", Vector3::zero());
  EXPECT_TRUE(log.Contains("no_such_sound.wav: cannot open the file"));
}

TEST_F(AudioManagerTest, CollisionsKnockByTheirSpeed) {
  Enter("MainMenu");
  struct Case {
    float speed;
    const char* clip;
  } cases[] = {{1.0f, nullptr}, {5.0f, "impact_light"}, {20.0f, "impact_heavy"}};
  // The speeds lie well inside their bands, so the exact thresholds, somewhere between 1 and 5 and
  // between 5 and 20, are left open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Audio::headless().Clear();
    Collision hit;
    hit.relativeVelocity = Vector3(0, 0, c.speed);
    hit.contacts.push_back(ContactPoint{Vector3(3, 0, 0)});
    AudioManager::Impact(hit);
    EXPECT_EQ(Audio::headless().totalPlays(), c.clip ? 1 : 0);
    if (c.clip) EXPECT_EQ(Plays(c.clip), 1);
    Frames(5);
  }
}

TEST_F(AudioManagerTest, TheListenerFollowsTheMainCamera) {
  Enter("MainMenu");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->transform()->position(Vector3(4, 5, 6));
  // A quarter turn about y swings the right axis round, so a listener that copied only the
  // position would fail the last check.
  cam->transform()->rotation(Quaternion::Euler(0, 90, 0));
  // The listener catches up during a frame, not when the camera's transform is set.
  Frames(1);
  const AudioListener* ears = AudioListener::active();
  ASSERT_NE(ears, nullptr);
  EXPECT_EQ(ears->transform()->position(), Vector3(4, 5, 6));
  EXPECT_EQ(ears->transform()->right(), cam->transform()->right());
}

TEST_F(AudioManagerTest, BossFightsHaveTheirMusicAndTheSceneGetsItsOwnBack) {
  Enter("Gameplay");
  AudioManager::Music(nullptr);
  AudioManager::FightMusic(true);
  EXPECT_EQ(Plays("music_boss"), 1);
  AudioManager::FightMusic(true);
  EXPECT_EQ(Plays("music_boss"), 1) << "not restarted";
  AudioManager::FightMusic(false);
  EXPECT_EQ(Plays("music_city"), 2) << "the city's music from the start again";

  // It comes in rising, in real time (the loading screen holds the game's clock).
  const AudioPlayRecord& started = Audio::headless().plays().back();
  const auto* music = dynamic_cast<const AudioSource*>(Object::Resolve(started.sourceId));
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->volume, 0.0f);
  // With the game's clock stopped, only a fade that runs on real time can still rise. The scale is
  // put back to 1 before the checks.
  Time::timeScale(0);
  Frames(20);  // 0.4 s
  const float halfway = music->volume;
  Frames(30);
  Time::timeScale(1);
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, music->volume);
  const float reached = music->volume;
  // The fade has had 50 frames, 1 s, by now; another second must change nothing.
  Frames(50);
  EXPECT_FLOAT_EQ(music->volume, reached) << "the authored volume, reached and held";
}

TEST_F(AudioManagerTest, MoneyComingInChimesAndSpendingIsQuiet) {
  Enter("MainMenu");
  struct Case {
    const char* name;
    int coins, diamonds;
    const char* clip;
  } cases[] = {
      {"coins earned", 100, 0, "coin"},
      {"diamonds earned", 0, 2, "reward_jingle"},
      {"coins spent", -100, 0, nullptr},
      {"nothing changed", 0, 0, nullptr},
  };
  // The rows share one balance, so the 100 coins spent in the third are those earned in the first.
  // Both setters run in every row, which also shows that writing an unchanged amount is silent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    Audio::headless().Clear();
    Core::Coins(Core::Coins() + c.coins);
    Core::Diamonds(Core::Diamonds() + c.diamonds);
    EXPECT_EQ(Audio::headless().totalPlays(), c.clip ? 1 : 0);
    if (c.clip) EXPECT_EQ(Plays(c.clip), 1);
  }
}

}  // namespace
}  // namespace sc
