#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/PlayableDirector.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class Cue : public Behaviour {
  SC_OBJECT(Cue, Behaviour)
  static void Reflect(Reflector<Cue>& r) {
    r.Method("Boom", &Cue::Boom).Method("Say", &Cue::Say).Method("Halt", &Cue::Halt);
  }
  void Boom(int n) {
    calls.push_back("Boom" + std::to_string(n) + "@" + std::to_string(Time::time()));
  }
  void Say(std::string s) { calls.push_back(s); }
  void Halt() { GetComponent<PlayableDirector>()->Stop(); }
  std::vector<std::string> calls;
};

// Stands in for a virtual camera: records what the camera track tells it.
class FakeCamera : public Behaviour {
  SC_OBJECT(FakeCamera, Behaviour)
  static void Reflect(Reflector<FakeCamera>& r) {
    r.Method("ShowByTimeline", &FakeCamera::ShowByTimeline);
  }
  void ShowByTimeline(bool on) { shown = on; }
  bool shown = false;
};

class PlayableDirectorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    go = GameObject::Create("cutscene");
    cue = go->AddComponent<Cue>();
    director = go->AddComponent<PlayableDirector>();
    director->playableAsset.duration = 2.0f;
    TimelineSignal& late = director->playableAsset.AddSignal(1.5f, go, "Say");
    late.argument = TimelineSignal::Argument::String;
    late.stringParameter = "late";
    TimelineSignal& boom = director->playableAsset.AddSignal(0.5f, go, "Boom");
    boom.argument = TimelineSignal::Argument::Int;
    boom.intParameter = 7;
    TimelineSignal& start = director->playableAsset.AddSignal(0.0f, go, "Say");
    start.argument = TimelineSignal::Argument::String;
    start.stringParameter = "start";
    director->stopped.AddListener([this] { ++stoppedCount; });
  }
  GameObject* go = nullptr;
  Cue* cue = nullptr;
  PlayableDirector* director = nullptr;
  int stoppedCount = 0;
};

TEST_F(PlayableDirectorTest, SignalsFireOnceInTimeOrderAndTheEndStops) {
  director->Play();
  EXPECT_EQ(director->state(), PlayState::Playing);
  Frames(12, 0.25);
  EXPECT_EQ(cue->calls, (std::vector<std::string>{"start", "Boom7@0.500000", "late"}));
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_FALSE(director->active());
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, HoldKeepsTheLastFrameUntilStop) {
  director->extrapolationMode = DirectorWrapMode::Hold;
  director->Play();
  Frames(12, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 2.0);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(stoppedCount, 0);
  EXPECT_EQ(cue->calls.size(), 3u);
  director->Stop();
  director->Stop();
  EXPECT_EQ(stoppedCount, 1);
}

TEST_F(PlayableDirectorTest, LoopFiresTheSignalsAgain) {
  director->extrapolationMode = DirectorWrapMode::Loop;
  director->Play();
  Frames(10, 0.25);  // 2.5 s: a full pass, then start and Boom again
  EXPECT_EQ(cue->calls.size(), 5u);
  EXPECT_EQ(cue->calls[3], "start");
}

TEST_F(PlayableDirectorTest, PauseFreezesAndGameTimeFreezesAtTimeScaleZero) {
  director->Play();
  Frames(1, 0.25);
  director->Pause();
  Frames(8, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  director->Resume();
  Time::timeScale(0.0f);
  Frames(8, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
  Frames(2, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 0.75);
}

TEST_F(PlayableDirectorTest, ReceiverStoppingTheDirectorEndsThePass) {
  director->playableAsset.signals.clear();
  director->playableAsset.AddSignal(0.5f, go, "Halt");
  director->playableAsset.AddSignal(0.6f, go, "Say");
  director->Play();
  Frames(4, 0.25);
  EXPECT_TRUE(cue->calls.empty());
  EXPECT_EQ(stoppedCount, 1);
}

TEST_F(PlayableDirectorTest, MissingReceiverIsReportedAndTheRestStillFire) {
  director->playableAsset.AddSignal(0.25f, go, "Nope");
  LogCapture capture;
  director->Play();
  Frames(12, 0.25);
  EXPECT_TRUE(capture.Contains("Nope"));
  EXPECT_EQ(cue->calls.size(), 3u);
}

TEST_F(PlayableDirectorTest, CameraTrackShowsTheCameraForItsSpanAndRestoresIt) {
  GameObject* camObj = GameObject::Create("vcam");
  auto* cam = camObj->AddComponent<FakeCamera>();
  cam->enabled(false);
  director->playableAsset.AddCameraClip(0.5f, 1.0f, cam);
  director->Play();
  Frames(1, 0.25);
  EXPECT_FALSE(cam->enabled());
  Frames(1, 0.25);  // 0.5
  EXPECT_TRUE(cam->enabled());
  EXPECT_TRUE(cam->shown);
  Frames(2, 0.25);  // 1.0: the span is over
  EXPECT_FALSE(cam->enabled());
  EXPECT_FALSE(cam->shown);

  director->Stop();
  director->Play();
  Frames(3, 0.25);
  EXPECT_TRUE(cam->shown);
  director->Stop();  // hides at once
  EXPECT_FALSE(cam->shown);
  EXPECT_FALSE(cam->enabled());
}

TEST_F(PlayableDirectorTest, InstantiateRemapsBindingsIntoTheCopy) {
  director->playOnAwake = true;
  GameObject* copy = Instantiate(go);
  auto* d = copy->GetComponent<PlayableDirector>();
  ASSERT_EQ(d->playableAsset.signals.size(), 3u);
  EXPECT_EQ(d->playableAsset.signals[0].target.get(), copy);
  EXPECT_TRUE(d->active());  // playOnAwake
  Frames(12, 0.25);
  EXPECT_EQ(copy->GetComponent<Cue>()->calls.size(), 3u);
  EXPECT_TRUE(cue->calls.empty());
}

}  // namespace
}  // namespace sc
