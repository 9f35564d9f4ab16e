/*
 * Plays sounds on audio sources under simulated frames and checks what reaches the headless
 * backend, or a backend set in its place. The fixture gives each test a source named "horn" with a
 * one-second clip; a test then starts, pauses or stops it, steps time with Frames and reads the
 * source's state or the backend's record. The backend, its capacity and the listener's pause and
 * volume are reached through static calls and outlive a test, so SetUp puts them in a known state
 * before the source is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// One second of silence at 48 kHz.
AudioClipPtr Clip(const char* name, float seconds = 1.0f) {
  // The length is set by the sample count: 0.5 seconds gives 24000 zero samples.
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(48000 * seconds), 0.0f));
}

class AudioSourceTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // With no backend set, plays go to the headless recorder that the tests read.
    Audio::SetBackend(nullptr);
    Audio::headless().Clear();
    // Clear leaves the capacity alone, so it has to be set back separately.
    Audio::headless().capacity(HeadlessAudioBackend::kDefaultCapacity);
    AudioListener::pause(false);
    AudioListener::volume(1);
    go = GameObject::Create("horn");
    source = go->AddComponent<AudioSource>();
    source->clip = Clip("honk");
  }
  void TearDown() override {
    Audio::headless().capacity(HeadlessAudioBackend::kDefaultCapacity);
    AudioListener::pause(false);
    EngineFixture::TearDown();
  }
  const AudioPlayLog& plays() { return Audio::headless().plays(); }

  GameObject* go = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessBackendRecordsEveryPlay) {
  // Ten frames of 0.05 s bring both clocks to the 0.5 s expected in the record below.
  Frames(10, 0.05);
  source->pitch = 1.5f;
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot(Clip("crash"), 0.5f);
  ASSERT_EQ(plays().size(), 2u);
  const AudioPlayRecord& a = plays()[0];
  EXPECT_EQ(a.clip, "honk");
  EXPECT_EQ(a.source, "horn");
  EXPECT_EQ(a.sourceId, source->id());
  EXPECT_FLOAT_EQ(a.pitch, 1.5f);
  EXPECT_FLOAT_EQ(a.volume, 0.8f);
  EXPECT_FALSE(a.oneShot);
  EXPECT_NEAR(a.gameTime, 0.5, 1e-6);
  EXPECT_NEAR(a.realTime, 0.5, 1e-6);
  const AudioPlayRecord& b = plays()[1];
  EXPECT_EQ(b.clip, "crash");
  EXPECT_TRUE(b.oneShot);
  // A one-shot's volume is its own scale times the source's: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(b.volume, 0.4f);
  EXPECT_EQ(Audio::headless().CountOf("honk"), 1);
}

// A long run plays far more sounds than the recorder keeps: the record stays at its capacity
// with the newest plays in order, while the counts cover every play.
TEST_F(AudioSourceTest, HeadlessBackendKeepsTheRecentPlaysAndCountsAll) {
  HeadlessAudioBackend& recorder = Audio::headless();
  const AudioClipPtr clips[] = {Clip("a", 0.01f), Clip("b", 0.01f), Clip("c", 0.01f)};
  constexpr int kPlays = 100000;
  size_t largest = 0;
  for (int i = 0; i < kPlays; ++i) {
    // Calling the recorder directly leaves the source's playback state out of it, so 100000 plays
    // need no frames.
    recorder.OnPlay(*source, *clips[i % 3], 1.f, 1.f, false, true);
    largest = std::max(largest, recorder.plays().size());
  }
  EXPECT_EQ(largest, HeadlessAudioBackend::kDefaultCapacity);
  ASSERT_EQ(recorder.plays().size(), HeadlessAudioBackend::kDefaultCapacity);
  // Number of the oldest play still held. Slot k then holds play first + k, and that number modulo
  // 3 picks its clip.
  const int first = kPlays - static_cast<int>(HeadlessAudioBackend::kDefaultCapacity);
  for (size_t k = 0; k < recorder.plays().size(); ++k)
    ASSERT_EQ(recorder.plays()[k].clip, clips[(first + static_cast<int>(k)) % 3]->name()) << k;
  EXPECT_EQ(recorder.totalPlays(), kPlays);
  // 100000 is 3 * 33333 + 1, and the odd play out is number 99999, which falls to clip "a".
  EXPECT_EQ(recorder.CountOf("a"), 33334);
  EXPECT_EQ(recorder.CountOf("b"), 33333);
  EXPECT_EQ(recorder.CountOf("c"), 33333);
  EXPECT_EQ(recorder.CountOf("honk"), 0);

  // A smaller capacity drops the oldest at once; zero still keeps the latest play.
  recorder.capacity(10);
  ASSERT_EQ(recorder.plays().size(), 10u);
  EXPECT_EQ(recorder.plays().front().clip, clips[(kPlays - 10) % 3]->name());
  recorder.capacity(0);
  ASSERT_EQ(recorder.plays().size(), 1u);
  EXPECT_EQ(recorder.plays().back().clip, clips[(kPlays - 1) % 3]->name());
  EXPECT_EQ(recorder.CountOf("a"), 33334) << "trimming the record keeps the counts";

  recorder.Clear();
  EXPECT_TRUE(recorder.plays().empty());
  EXPECT_EQ(recorder.totalPlays(), 0);
  EXPECT_EQ(recorder.CountOf("a"), 0);
  // The capacity was set to 0 above but reads back as 1, the least the recorder holds.
  EXPECT_EQ(recorder.capacity(), 1u) << "Clear keeps the capacity";
}

TEST_F(AudioSourceTest, PlaysForLengthOverPitchOfGameTime) {
  source->pitch = 2;
  source->Play();
  Frames(9, 0.05);  // 0.45 s of a 0.5 s run
  EXPECT_TRUE(source->isPlaying());
  // The position counts clip seconds, not game seconds: 0.45 s at pitch 2 is 0.9 s into the clip.
  EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
  // Eleven frames make 0.55 s, past the 0.5 s the clip lasts at this pitch.
  Frames(2, 0.05);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  // Two seconds is four full runs at pitch 2, so only looping can keep the source playing.
  Frames(40, 0.05);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerAndStopEndsEverything) {
  source->Play();
  source->PlayOneShot(Clip("a", 3.0f));
  source->PlayOneShot(Clip("b", 3.0f));
  // 1.5 s is past the one-second clip but short of the three-second shots, so isPlaying has to
  // take one-shots into account.
  Frames(30, 0.05);  // the clip ended, the shots go on
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // One stop is reported for the source as a whole, not one for each sound it had started.
  EXPECT_EQ(Audio::headless().stopCount(), 1);
  source->Stop();  // nothing playing: not reported again
  EXPECT_EQ(Audio::headless().stopCount(), 1);
}

TEST_F(AudioSourceTest, TimeScaleZeroAndListenerPauseFreezeUnlessIgnoringThePause) {
  source->Play();
  Time::timeScale(0);
  // Two seconds is twice the clip's length, so a source that failed to freeze would have ended by
  // now.
  Frames(40, 0.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  Time::timeScale(1);
  AudioListener::pause(true);
  Frames(40, 0.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);

  // A menu sound plays through both.
  AudioSource* menu = GameObject::Create("menu")->AddComponent<AudioSource>();
  // The flag exempts the source from a zero time scale as well as from the listener's pause, both
  // of which are in force when it plays.
  menu->ignoreListenerPause = true;
  menu->clip = Clip("click", 0.5f);
  Time::timeScale(0);
  menu->Play();
  // 0.55 s of unscaled time outlasts the 0.5 s click, which ends although game time stands still.
  Frames(11, 0.05);
  EXPECT_FALSE(menu->isPlaying());
}

TEST_F(AudioSourceTest, PauseAndUnPause) {
  source->Play();
  Frames(5, 0.05);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // The pause lasts longer than the whole clip, yet the position must stay at the 0.25 s reached
  // in the first five frames.
  Frames(40, 0.05);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, BadCallsWarnAndPlayNothing) {
  LogCapture capture;
  source->PlayOneShot(nullptr);
  source->clip = nullptr;
  source->Play();
  // The clip is given back before disabling, so the last Play can be refused only for the disabled
  // source.
  source->clip = Clip("honk");
  source->enabled(false);
  source->Play();
  EXPECT_TRUE(capture.Contains("Play without a clip"));
  EXPECT_TRUE(capture.Contains("PlayOneShot without a clip"));
  EXPECT_TRUE(capture.Contains("disabled audio source"));
  EXPECT_TRUE(plays().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeOnEnableAndDisableStops) {
  GameObject* t = GameObject::Create("template");
  // Deactivated before the source is added, so the template stays silent and the single play
  // recorded below is the copy's.
  t->SetActive(false);
  auto* s = t->AddComponent<AudioSource>();
  s->clip = Clip("engine");
  s->loop = true;
  s->pitch = 0.7f;
  GameObject* copy = Instantiate(t);  // inactive like its template
  // Nothing calls Play here: activation alone starts the sound, with the clip, loop and pitch
  // copied from the template.
  copy->SetActive(true);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].clip, "engine");
  EXPECT_TRUE(plays()[0].loop);
  EXPECT_FLOAT_EQ(plays()[0].pitch, 0.7f);
  auto* cs = copy->GetComponent<AudioSource>();
  EXPECT_EQ(cs->clip, s->clip);
  copy->SetActive(false);
  EXPECT_FALSE(cs->isPlaying());
  EXPECT_EQ(Audio::headless().stopCount(), 1);
}

// Counts the calls it receives and keeps nothing else, enough to show where plays and stops are
// sent.
class CountingBackend : public AudioBackend {
 public:
  void OnPlay(const AudioSource&, const AudioClip&, float, float, bool, bool) override { ++plays; }
  void OnStop(const AudioSource&) override { ++stops; }
  int plays = 0;
  int stops = 0;
};

TEST_F(AudioSourceTest, ASetBackendReceivesThePlaysInstead) {
  CountingBackend backend;
  Audio::SetBackend(&backend);
  source->Play();
  source->Stop();
  // The backend lives on this test's stack, so it is unset before it goes out of scope and Audio
  // is left with no pointer to it.
  Audio::SetBackend(nullptr);
  EXPECT_EQ(backend.plays, 1);
  EXPECT_EQ(backend.stops, 1);
  EXPECT_TRUE(plays().empty());
}

}  // namespace
}  // namespace sc
