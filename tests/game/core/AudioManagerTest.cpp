#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "game/core/AudioManager.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc {
namespace {

class AudioManagerTest : public test::SceneFlowFixture {
 protected:
  static int Plays(const char* clip) { return Audio::headless().CountOf(clip); }
  static void LoadAndSettle(SceneID scene) {
    Loading::Load(scene, 2.5f, AdFormat::NONE);
    ASSERT_GT(SecondsUntil([] { return !Loading::Inst()->gameObject()->activeSelf(); }), 0);
  }
};

TEST_F(AudioManagerTest, SameMusicClipIsNotRestarted) {
  Enter("MainMenu");  // the first scene: the sound manager appears only after it has loaded
  ASSERT_EQ(Plays("MenuMusic"), 0);
  AudioManager::Music(Menu::Inst()->Music);
  AudioManager::Music(Menu::Inst()->Music);
  AudioManager::Music(nullptr);  // the menu's music again
  EXPECT_EQ(Plays("MenuMusic"), 1);

  // Race and Gameplay share their music: the second scene does not restart it.
  LoadAndSettle(SceneID::Race);
  EXPECT_EQ(Plays("GameMusic"), 1);
  LoadAndSettle(SceneID::Gameplay);
  EXPECT_EQ(Plays("GameMusic"), 1);
  LoadAndSettle(SceneID::MainMenu);
  EXPECT_EQ(Plays("MenuMusic"), 2);
}

TEST_F(AudioManagerTest, ClickPlaysOncePerCallAndOnEveryBarStep) {
  AudioManager::Click();
  AudioManager::Music(nullptr);
  EXPECT_TRUE(Audio::headless().plays().empty()) << "no sound manager yet: nothing plays";

  Enter("Gameplay");
  AudioManager::Click();
  AudioManager::Click();
  EXPECT_EQ(Plays("ButtonClick"), 2);

  Audio::headless().Clear();
  LoadAndSettle(SceneID::Race);
  EXPECT_EQ(Plays("ButtonClick"), static_cast<int>(BarSteps(2.5f).size()))
      << "one click per update of the bar";
}

}  // namespace
}  // namespace sc
