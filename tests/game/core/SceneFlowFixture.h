#pragma once
// The game's own five scenes on a fresh installation: an empty store, the build list holding
// exactly Splash, MainMenu, Gameplay, Race and Desert, the advertising world of AdsFixture
// (fast simulators, online), the sound manager's start-up hook and a clean audio recorder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "game/core/AudioManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace sc::test {

class SceneFlowFixture : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    SceneManager::ClearBuildList();
    content::RegisterGameScenes();
    AudioManager::InstallStartupHook();
    Configure(Fast(), Fast());
    Audio::headless().Clear();
  }
  void TearDown() override {
    AdsFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
    Audio::headless().Clear();
  }

  static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

  // Loads `scene` directly (no loading screen) and ticks until it is active.
  static void Enter(const std::string& scene) {
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == scene; }, 10)) << scene;
    Frames(2);  // its Starts, and the sound manager's creation job
  }

  // The values of the bar's clock at each of its updates: single-precision steps of 0.05 s
  // while below `time` (so 2.5 s takes 51 updates, the last at t = 2.4999995).
  static std::vector<float> BarSteps(float time) {
    std::vector<float> steps;
    for (float t = 0; t < time; t += 0.05f) steps.push_back(t);
    return steps;
  }

  // Real seconds ticked until `done` holds, in 0.02 s frames; -1 past `limit` seconds.
  static double SecondsUntil(const std::function<bool()>& done, double limit = 20) {
    double elapsed = 0;
    while (!done()) {
      if (elapsed > limit) return -1;
      Frames(1);
      elapsed += 0.02;
    }
    return elapsed;
  }
};

}  // namespace sc::test
