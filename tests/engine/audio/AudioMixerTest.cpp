#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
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

// Where a source is heard from a listener at the origin, by a table of placements. The
// listener faces +Z (right is +X) unless the case turns it.
TEST_F(AudioMixerTest, SpatialGainsFollowDistanceDirectionAndBlend) {
  GameObject* ears = GameObject::Create("ears");
  AudioSource* s = Source("s", nullptr);
  s->minDistance = 2;
  s->maxDistance = 102;  // the fade to silence starts at 92
  struct Case {
    const char* name;
    Vector3 at;
    float blend;
    float listenerYaw;
    float gain, left, right;
  } cases[] = {
      {"inside the minimum distance, ahead", {0, 0, 1}, 1, 0, 1, 1, 1},
      {"twice the minimum, to the right", {4, 0, 0}, 1, 0, 0.5f, 0, 0.5f},
      {"twice the minimum, to the left", {-4, 0, 0}, 1, 0, 0.5f, 0.5f, 0},
      {"behind: both ears alike", {0, 0, -8}, 1, 0, 0.25f, 0.25f, 0.25f},
      {"half way to the right", {4, 0, 4}, 1, 0, 0.353553f, 0.103553f, 0.353553f},
      {"above: both ears alike", {0, 10, 0}, 1, 0, 0.2f, 0.2f, 0.2f},
      {"inside the fade", {0, 0, 97}, 1, 0, 0.0103093f, 0.0103093f, 0.0103093f},
      {"beyond the maximum", {0, 0, 150}, 1, 0, 0, 0, 0},
      {"half spatial", {4, 0, 0}, 0.5f, 0, 0.75f, 0.375f, 0.75f},
      {"not spatial", {40, 0, 0}, 0, 0, 1, 1, 1},
      // Turned to face +X, the source on +X is ahead and one on +Z is on the left.
      {"turned, ahead", {4, 0, 0}, 1, 90, 0.5f, 0.5f, 0.5f},
      {"turned, left", {0, 0, 4}, 1, 90, 0.5f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->transform()->position(c.at);
    s->spatialBlend = c.blend;
    ears->transform()->rotation(Quaternion::Euler(0, c.listenerYaw, 0));
    const AudioMixer::Spatial g = AudioMixer::SpatialOf(*s, ears->transform());
    EXPECT_NEAR(g.gain, c.gain, 1e-5f);
    EXPECT_NEAR(g.left, c.left, 1e-5f);
    EXPECT_NEAR(g.right, c.right, 1e-5f);
    EXPECT_FLOAT_EQ(g.doppler, 1.0f) << "nothing moves";
  }
  s->spatialBlend = 1;
  const AudioMixer::Spatial none = AudioMixer::SpatialOf(*s, nullptr);
  EXPECT_EQ(none.left, 1.0f) << "without a listener everything is heard in the middle";
  EXPECT_EQ(none.right, 1.0f);
}

TEST_F(AudioMixerTest, DopplerRaisesThePitchOfWhatClosesInAndLowersWhatLeaves) {
  GameObject* ears = GameObject::Create("ears");
  AudioSource* s = Source("s", nullptr, Vector3(0, 0, 50));
  s->spatialBlend = 1;
  const float c = AudioMixer::kSpeedOfSound;
  struct Case {
    const char* name;
    Vector3 source, listener;
    float level;
    float doppler;
  } cases[] = {
      {"source closing in at a tenth of sound", {0, 0, -0.1f * c}, {}, 1, 1 / 0.9f},
      {"source leaving", {0, 0, 0.1f * c}, {}, 1, 1 / 1.1f},
      {"listener closing in", {}, {0, 0, 0.1f * c}, 1, 1.1f},
      {"moving across the line", {0.1f * c, 0, 0}, {}, 1, 1},
      {"half the effect", {0, 0, -0.1f * c}, {}, 0.5f, 1 + 0.5f * (1 / 0.9f - 1)},
      {"switched off", {0, 0, -0.1f * c}, {}, 0, 1},
      // Anything near the speed of sound is held to an octave.
      {"faster than sound", {0, 0, -0.9f * c}, {}, 1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    s->dopplerLevel = k.level;
    EXPECT_NEAR(AudioMixer::SpatialOf(*s, ears->transform(), k.source, k.listener).doppler,
                k.doppler, 1e-4f);
  }
}

// A source's own motion from frame to frame is what the doppler shift hears; a jump (a
// respawn) is not motion.
TEST_F(AudioMixerTest, APassingSourceSoundsHigherComingThanGoing) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  // One cycle per 100 samples; the mix counts zero crossings to read the pitch.
  auto tone = AudioClip::Create(
      "tone", 10.0f,
      [](int i, int) { return std::sin(6.2831853f * static_cast<float>(i) / 100.0f); }, 10000);
  AudioSource* car = Source("car", tone, Vector3(0, 0, 60));
  car->spatialBlend = 1;
  car->minDistance = 100;
  car->loop = true;
  car->Play();
  auto crossings = [] {
    std::vector<float> out(2 * 2000);
    AudioMixer::Mix(out.data(), 2000, 2, 10000);
    int n = 0;
    for (size_t i = 2; i < out.size(); i += 2) n += (out[i - 2] < 0) != (out[i] < 0);
    return n;
  };
  // 1 m per 0.02 s frame: 50 m/s.
  auto drive = [&](float step, int frames) {
    for (int f = 0; f < frames; ++f) {
      car->transform()->position(car->transform()->position() + Vector3(0, 0, step));
      Frames(1);
    }
  };
  const int still = crossings();
  drive(-1, 15);
  const int coming = crossings();
  drive(1, 15);
  const int going = crossings();
  EXPECT_GT(coming, still + 2);
  EXPECT_LT(going, still - 2);

  drive(0, 60);
  const int settled = crossings();
  car->transform()->position(Vector3(0, 0, 10));  // 50 m in one frame
  Frames(1);
  EXPECT_EQ(crossings(), settled) << "a teleport leaves the pitch alone";
}

TEST_F(AudioMixerTest, GroupsScaleTheirSourcesAtOnceAndChildrenFollowParents) {
  auto tone = AudioClip::Create("tone", std::vector<float>(1000, 0.8f), 100);
  auto effects = AudioMixerGroup::Create("Effects");
  auto ui = AudioMixerGroup::Create("UI", effects);
  EXPECT_EQ(ui->parent(), effects);
  AudioSource* click = Source("click", tone);
  click->outputAudioMixerGroup = ui;
  click->Play();
  std::vector<float> out(1);
  auto mixed = [&] {
    AudioMixer::Mix(out.data(), 1, 1, 100);
    return out[0];
  };
  struct Case {
    const char* name;
    float effects, ui;
    bool muteEffects;
    float heard;
  } cases[] = {
      {"both full", 1, 1, false, 0.8f},
      {"parent at half", 0.5f, 1, false, 0.4f},
      {"both at half", 0.5f, 0.5f, false, 0.2f},
      {"parent muted", 1, 1, true, 0},
      {"clamped", 3, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects->volume(c.effects);
    ui->volume(c.ui);
    effects->mute(c.muteEffects);
    EXPECT_NEAR(mixed(), c.heard, 1e-6f);
  }
  effects->volume(0.5f);
  effects->volume(std::nanf(""));
  EXPECT_EQ(effects->volume(), 0.5f) << "not a number is refused";

  // A source that names no group plays through the fallback group, when one is set.
  click->Stop();
  AudioSource* plain = Source("plain", tone);
  plain->Play();
  ui->volume(1);
  EXPECT_NEAR(mixed(), 0.8f, 1e-6f);
  AudioMixerGroup::fallback(effects);
  EXPECT_NEAR(mixed(), 0.4f, 1e-6f);
  AudioMixerGroup::fallback(nullptr);
}

TEST_F(AudioMixerTest, AVolumeChangeRampsOverTheNextBuffer) {
  AudioSource* s = Source("s", AudioClip::Create("dc", std::vector<float>(1000, 1.0f), 100));
  s->volume = 0.8f;
  s->Play();
  std::vector<float> out(4);
  AudioMixer::Mix(out.data(), 4, 1, 100);
  EXPECT_FLOAT_EQ(out[0], 0.8f) << "a new voice starts at its volume";
  s->volume = 0.4f;
  AudioMixer::Mix(out.data(), 4, 1, 100);
  EXPECT_NEAR(out[0], 0.7f, 1e-6f);
  EXPECT_NEAR(out[1], 0.6f, 1e-6f);
  EXPECT_NEAR(out[3], 0.4f, 1e-6f) << "the buffer ends at the new volume";
}

TEST_F(AudioMixerTest, TheLimiterHoldsLoudSumsInsideFullScaleAndLetsGoAfterwards) {
  // Three sources of 0.6 for a second, then one alone.
  auto loud = AudioClip::Create("loud", std::vector<float>(1000, 0.6f), 1000);
  auto longer = AudioClip::Create("longer", std::vector<float>(3000, 0.6f), 1000);
  Source("a", loud)->Play();
  Source("b", loud)->Play();
  Source("c", longer)->Play();
  std::vector<float> out(2 * 2000);
  AudioMixer::Mix(out.data(), 2000, 2, 1000);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, 1.0f);
  EXPECT_NEAR(out[2 * 500], 1.0f, 1e-5f) << "held at full scale, not folded or wrapped";
  // 1 s after the loud part the gain is back: the lone source sounds at its own level.
  EXPECT_NEAR(out[2 * 1999], 0.6f, 1e-3f);
  EXPECT_LT(out[2 * 1000], 0.6f) << "recovering, not jumping back";
}

// Out of earshot a voice costs no mixing but keeps time: back in range it plays from where it
// would have been.
TEST_F(AudioMixerTest, AVoiceOutOfEarshotKeepsItsPlaceInTheClip) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = i / 100.0f;
  AudioSource* s = Source("far", AudioClip::Create("ramp", ramp, 100), Vector3(0, 0, 600));
  s->spatialBlend = 1;
  s->minDistance = 100;  // full volume when near
  s->maxDistance = 500;
  s->Play();
  std::vector<float> out(10);
  AudioMixer::Mix(out.data(), 10, 1, 100);
  EXPECT_EQ(out[9], 0.0f);
  s->transform()->position(Vector3(0, 0, 1));
  AudioMixer::Mix(out.data(), 1, 1, 100);
  EXPECT_NEAR(out[0], 0.10f, 1e-6f);
}

// A paused game (time scale 0) holds its sounds where they are; the menu's own sounds go on.
TEST_F(AudioMixerTest, AStoppedClockHoldsTheGamesSoundsButNotTheMenus) {
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = i / 100.0f;
  auto clip = AudioClip::Create("ramp", ramp, 100);
  AudioSource* game = Source("game", clip);
  AudioSource* menu = Source("menu", clip);
  menu->ignoreListenerPause = true;
  menu->volume = 0.5f;
  game->Play();
  menu->Play();
  std::vector<float> out(4);
  AudioMixer::Mix(out.data(), 4, 1, 100);
  Time::timeScale(0);
  AudioMixer::Mix(out.data(), 4, 1, 100);
  EXPECT_NEAR(out[0], 0.5f * 0.04f, 1e-6f) << "only the menu's source, four samples on";
  Time::timeScale(1);
  AudioMixer::Mix(out.data(), 1, 1, 100);
  EXPECT_NEAR(out[0], 0.04f + 0.5f * 0.08f, 1e-6f) << "the game's source goes on where it stood";
}

}  // namespace
}  // namespace sc
