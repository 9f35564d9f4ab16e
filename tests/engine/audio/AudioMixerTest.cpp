#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class AudioMixerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioListener::volume(1);
    AudioListener::pause(false);
  }
  void TearDown() override {
    AudioListener::volume(1);
    EngineFixture::TearDown();
  }
  AudioSource* Source(const char* name, AudioClipPtr clip, Vector3 pos = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(pos);
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
};

TEST_F(AudioMixerTest, MixesVolumesAndStopsAtTheEndOfTheClip) {
  // A ramp 0, 1, 2, ... / 100 at 100 Hz, mixed at 100 Hz: the output is the clip itself.
  std::vector<float> ramp(10);
  for (int i = 0; i < 10; ++i) ramp[static_cast<size_t>(i)] = i / 100.0f;
  AudioSource* s = Source("ramp", AudioClip::Create("ramp", ramp, 100));
  s->volume = 0.5f;
  s->Play();
  std::vector<float> out(16, 9.0f);
  AudioMixer::Mix(out.data(), 16, 1, 100);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[static_cast<size_t>(i)], 0.5f * i / 100, 1e-6f);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], 0.0f);

  s->mute = true;
  s->Play();
  AudioMixer::Mix(out.data(), 4, 1, 100);
  EXPECT_EQ(out[3], 0.0f);
}

TEST_F(AudioMixerTest, PitchAndSampleRateResample) {
  auto gen = AudioClip::Create(
      "saw", 1.0f, [](int i, int) { return i / 1000.0f; }, 1000);
  EXPECT_EQ(gen->samples(), 1000);
  EXPECT_FLOAT_EQ(gen->GetSample(500), 0.5f);
  EXPECT_FLOAT_EQ(gen->GetSample(1000), 0.0f);
  AudioSource* s = Source("saw", gen);
  s->pitch = 2;
  s->Play();
  std::vector<float> out(2 * 4);
  AudioMixer::Mix(out.data(), 4, 2, 500);  // 4 clip samples per output frame
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.004f, 1e-6f);
  EXPECT_NEAR(out[3], 0.004f, 1e-6f);  // both channels without spatial blend
  EXPECT_NEAR(out[6], 0.012f, 1e-6f);
}

TEST_F(AudioMixerTest, SpatialSourcesAttenuateAndPanFromTheListener) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  auto tone = AudioClip::Create("tone", std::vector<float>(100, 0.8f), 100);
  AudioSource* right = Source("right", tone, Vector3(4, 0, 0));
  right->spatialBlend = 1;
  right->minDistance = 2;
  right->Play();
  std::vector<float> out(2);
  AudioMixer::Mix(out.data(), 1, 2, 100);
  // Half volume at twice the minimum distance, all on the right.
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[1], 0.4f, 1e-6f);
  right->Stop();

  AudioSource* a = Source("a", tone);
  AudioSource* b = Source("b", tone);
  a->Play();
  b->Play();
  AudioListener::volume(0.5f);
  AudioMixer::Mix(out.data(), 1, 2, 100);
  EXPECT_NEAR(out[0], 0.8f, 1e-6f);
  AudioListener::volume(1);
  AudioMixer::Mix(out.data(), 1, 2, 100);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // clamped
}

}  // namespace
}  // namespace sc
