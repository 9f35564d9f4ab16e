/*
 * Checks how much sound SdlAudio mixes to keep its queue filled, and that Pump() calls the mixer
 * while playing but not while paused.
 */
#include <gtest/gtest.h>

#include "app/platform/SdlAudio.h"

namespace sc::app {
namespace {

TEST(SdlAudioTest, TopsTheQueueUpToItsTarget) {
  const int target = static_cast<int>(SdlAudio::kSampleRate * SdlAudio::kQueuedSeconds);
  EXPECT_EQ(SdlAudio::FramesToMix(0), target);
  // Subtracting, rather than using target / 2 again, stays right when the target is odd.
  EXPECT_EQ(SdlAudio::FramesToMix(target / 2), target - target / 2);
  EXPECT_EQ(SdlAudio::FramesToMix(target), 0);
  EXPECT_EQ(SdlAudio::FramesToMix(target * 3), 0) << "a full queue is left alone";
  // A negative queue length counts as empty.
  EXPECT_EQ(SdlAudio::FramesToMix(-5), target);
}

TEST(SdlAudioTest, MixesThroughTheDummyDriverUntilPaused) {
  // SDL's dummy driver needs no sound card, as on CI.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  int calls = 0;
  auto audio = SdlAudio::Open(error, [&](float* out, int frames, int channels, int rate) {
    ++calls;
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 48000);
    for (int i = 0; i < frames * channels; ++i) out[i] = i % 2 ? 3.f : -0.5f;
  });
  // Without an audio device the test is skipped, not failed.
  if (!audio) GTEST_SKIP() << error;
  audio->Pump();
  EXPECT_EQ(calls, 1);
  EXPECT_GT(audio->framesQueued(), 0);
  audio->Pause(true);
  audio->Pump();
  EXPECT_EQ(calls, 1) << "a paused game mixes nothing";
}

}  // namespace
}  // namespace sc::app
