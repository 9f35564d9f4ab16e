// Headless runs with the scripted players, every frame mixed the way the sound card gets it:
// the gameplay level is heard (its music, the robot and the traffic) and the shapes scene sounds
// every shape, and neither clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRunner.h"
#include "app/platform/SdlAudio.h"
#include "content/demo/ShapesScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"

namespace sc::app {
namespace {

struct Recording {
  double rms = 0;
  float peak = 0;
  double atCeiling = 0;  // share of samples at full scale
  int quietSeconds = 0;
  std::vector<std::string> unheard;  // expected clips that never started
  int errors = 0;
};

Recording Record(const std::string& scene, int seconds, const std::vector<std::string>& clips) {
  Engine::Reset();
  Audio::SetBackend(nullptr);
  Audio::headless().Clear();
  RunnerOptions options;
  options.scene = scene;
  options.autoplay = true;
  options.memoryStore = true;
  options.headless = true;
  LogCapture log;
  std::ostringstream out;
  Recording r;
  if (!StartGame(options, out)) {
    ADD_FAILURE() << out.str();
    return r;
  }
  constexpr int kRate = SdlAudio::kSampleRate;
  const int perFrame = kRate / 60;
  std::vector<float> buffer(static_cast<size_t>(perFrame) * 2);
  double squares = 0, secondSquares = 0;
  int64_t samples = 0, ceiling = 0;
  {
    Autoplay driver(options);
    for (int frame = 0; frame < seconds * 60; ++frame) {
      driver.BeforeFrame(frame);
      Engine::Tick(1.0 / 60);
      AudioMixer::Mix(buffer.data(), perFrame, 2, kRate);
      for (float v : buffer) {
        const double sq = static_cast<double>(v) * v;
        squares += sq;
        secondSquares += sq;
        r.peak = std::max(r.peak, std::fabs(v));
        if (std::fabs(v) >= 0.999f) ++ceiling;
      }
      samples += static_cast<int64_t>(buffer.size());
      if (frame % 60 == 59) {
        if (std::sqrt(secondSquares / (kRate * 2)) < 0.02) ++r.quietSeconds;
        secondSquares = 0;
      }
    }
  }
  r.rms = std::sqrt(squares / static_cast<double>(samples));
  r.atCeiling = static_cast<double>(ceiling) / static_cast<double>(samples);
  for (const std::string& c : clips)
    if (Audio::headless().CountOf(c) == 0) r.unheard.push_back(c);
  r.errors = log.Count(LogLevel::Error);
  Engine::Shutdown();
  KeyValueStore::SetCurrent(nullptr);
  Analytics::SetCurrent(nullptr);
  Engine::Reset();
  return r;
}

TEST(GameplaySoundTest, RecordedRunsAreHeardAndDoNotClip) {
  struct Case {
    std::string scene;
    int seconds;
    std::vector<std::string> heard;
  } cases[] = {
      {"Gameplay", 24, {"music_city", "step_robot_1", "step_robot_2", "arm_gun", "engine_loop"}},
      {content::kShapesSceneName,
       27,
       {"transform_whoosh", "engine_loop", "truck_engine_loop", "rotor_loop", "step_dino",
        "dino_roar", "arm_gun", "fireball"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Recording r = Record(c.scene, c.seconds, c.heard);
    EXPECT_TRUE(r.unheard.empty()) << "never heard: " << ::testing::PrintToString(r.unheard);
    EXPECT_GT(r.rms, 0.03) << "not silent";
    EXPECT_LE(r.quietSeconds, 3) << "heard nearly all the way through";
    EXPECT_LE(r.peak, 1.0f);
    // The limiter keeps the sum within full scale; a mix that leans on it all the time is too
    // loud even so.
    EXPECT_LT(r.atCeiling, 1e-3) << "peak " << r.peak << ", rms " << r.rms;
    EXPECT_EQ(r.errors, 0);
  }
}

}  // namespace
}  // namespace sc::app
