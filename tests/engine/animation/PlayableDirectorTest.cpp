/*
 * Plays short timelines on a PlayableDirector and checks what each kind of track does to its
 * target. The fixture builds a 2 s timeline with three signals aimed at a recorder on the
 * director's own object and counts the stopped event; tests add tracks, call Play and advance with
 * Frames. Signals are compared as one list of strings, while activation, path, camera and
 * animation tracks are checked through the state of the object they drive. Several tests end a
 * play early, since Stop must also undo or finish what the tracks have applied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Receives signals and captions by method name and keeps them as strings, so one comparison checks
// order, arguments and count. Captions have their own list, which keeps them out of the signal
// checks.
class Cue : public Behaviour {
  SC_OBJECT(Cue, Behaviour)
  static void Reflect(Reflector<Cue>& r) {
    r.Method("Boom", &Cue::Boom)
        .Method("Say", &Cue::Say)
        .Method("Halt", &Cue::Halt)
        .Method("Stamp", &Cue::Stamp)
        .Method("ShowCaption", &Cue::ShowCaption);
  }
  void Boom(int n) {
    calls.push_back("Boom" + std::to_string(n) + "@" + std::to_string(Time::time()));
  }
  void Say(std::string s) { calls.push_back(s); }
  // What the director's clock reads while a signal is delivered.
  void Stamp() {
    calls.push_back("at " + std::to_string(GetComponent<PlayableDirector>()->time()));
  }
  void ShowCaption(std::string s) { captions.push_back(s); }
  // Stops the director from inside its own signal delivery.
  void Halt() { GetComponent<PlayableDirector>()->Stop(); }
  std::vector<std::string> calls;
  std::vector<std::string> captions;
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
    // The signals are added at 1.5, 0.5 and 0, so playing them in order cannot come from the list
    // order. Each returned reference is filled in before the next AddSignal, so none is used after
    // the list has grown.
    TimelineSignal& late = director->playableAsset.AddSignal(1.5f, go, "Say");
    late.argument = TimelineSignal::Argument::String;
    late.stringParameter = "late";
    TimelineSignal& boom = director->playableAsset.AddSignal(0.5f, go, "Boom");
    boom.argument = TimelineSignal::Argument::Int;
    boom.intParameter = 7;
    TimelineSignal& start = director->playableAsset.AddSignal(0.0f, go, "Say");
    start.argument = TimelineSignal::Argument::String;
    start.stringParameter = "start";
    // Counts every stop, whether it comes from reaching the end or from a call to Stop.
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
  // Runs 3 s over a 2 s timeline, so the last frames would show a signal fired twice or a second
  // stop.
  Frames(12, 0.25);
  EXPECT_EQ(cue->calls, (std::vector<std::string>{"start", "Boom7@0.500000", "late"}));
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_FALSE(director->active());
  // A stopped director is back at 0 and reports Paused.
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, HoldKeepsTheLastFrameUntilStop) {
  director->extrapolationMode = DirectorWrapMode::Hold;
  director->Play();
  Frames(12, 0.25);
  // The clock stays at the duration although 3 s have passed, and holding still counts as playing.
  EXPECT_DOUBLE_EQ(director->time(), 2.0);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(stoppedCount, 0);
  EXPECT_EQ(cue->calls.size(), 3u);
  director->Stop();
  // The second call finds the director already stopped and raises no second event.
  director->Stop();
  EXPECT_EQ(stoppedCount, 1);
}

TEST_F(PlayableDirectorTest, LoopFiresTheSignalsAgain) {
  director->extrapolationMode = DirectorWrapMode::Loop;
  director->Play();
  Frames(10, 0.25);  // 2.5 s: a full pass, then start and Boom again
  EXPECT_EQ(cue->calls.size(), 5u);
  // The order starts again with the signal at time 0, so a wrap includes the very start of the
  // timeline.
  EXPECT_EQ(cue->calls[3], "start");
}

TEST_F(PlayableDirectorTest, PauseFreezesAndGameTimeFreezesAtTimeScaleZero) {
  director->Play();
  Frames(1, 0.25);
  director->Pause();
  Frames(8, 0.25);
  // The 2 s of frames while paused would have reached the end; the clock stays where Pause left
  // it.
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  director->Resume();
  Time::timeScale(0.0f);
  // The director is playing again here, so it is the time scale alone that holds the clock.
  Frames(8, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
  Frames(2, 0.25);
  // Two unscaled frames of 0.25 s are added to the 0.25 already played.
  EXPECT_DOUBLE_EQ(director->time(), 0.75);
}

TEST_F(PlayableDirectorTest, ReceiverStoppingTheDirectorEndsThePass) {
  director->playableAsset.signals.clear();
  director->playableAsset.AddSignal(0.5f, go, "Halt");
  director->playableAsset.AddSignal(0.6f, go, "Say");
  director->Play();
  Frames(4, 0.25);
  // Halt ends the play at 0.5, so Say at 0.6 is not reached although the frames run on to 1 s.
  EXPECT_TRUE(cue->calls.empty());
  EXPECT_EQ(stoppedCount, 1);
}

TEST_F(PlayableDirectorTest, MissingReceiverIsReportedAndTheRestStillFire) {
  // Cue registers no method of this name, so this signal alone fails and is logged.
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
  // Starts disabled, so showing the camera and restoring it both make a visible change.
  cam->enabled(false);
  director->playableAsset.AddCameraClip(0.5f, 1.0f, cam);
  director->Play();
  Frames(1, 0.25);
  EXPECT_FALSE(cam->enabled());
  Frames(1, 0.25);  // 0.5
  EXPECT_TRUE(cam->enabled());
  // Two things change together: the component is enabled and ShowByTimeline is called with true.
  EXPECT_TRUE(cam->shown);
  Frames(2, 0.25);  // 1.0: the span is over
  EXPECT_FALSE(cam->enabled());
  EXPECT_FALSE(cam->shown);

  director->Stop();
  director->Play();
  Frames(3, 0.25);
  // The second play stands at 0.75, inside the span from 0.5 to 1.0, so the Stop below has a shown
  // camera to hide.
  EXPECT_TRUE(cam->shown);
  director->Stop();  // hides at once
  EXPECT_FALSE(cam->shown);
  EXPECT_FALSE(cam->enabled());
}

TEST_F(PlayableDirectorTest, InstantiateRemapsBindingsIntoTheCopy) {
  // Set after the original was created, so the original does not start by itself; only the copy
  // begins to play.
  director->playOnAwake = true;
  GameObject* copy = Instantiate(go);
  auto* d = copy->GetComponent<PlayableDirector>();
  ASSERT_EQ(d->playableAsset.signals.size(), 3u);
  // The signal was aimed at the original's object. In the copy it must point to the copy, or the
  // copy would send its signals to the original.
  EXPECT_EQ(d->playableAsset.signals[0].target.get(), copy);
  EXPECT_TRUE(d->active());  // playOnAwake
  Frames(12, 0.25);
  EXPECT_EQ(copy->GetComponent<Cue>()->calls.size(), 3u);
  EXPECT_TRUE(cue->calls.empty());
}

// A frame far longer than the timeline (a machine that stalled, the first frame back from
// the background): every signal fires once, in order, each seeing its own time, and the
// tracks land on their end state before the director stops.
TEST_F(PlayableDirectorTest, OneHugeStepFiresEachSignalOnceAndLandsEveryTrackOnItsEnd) {
  director->playableAsset.signals.clear();
  for (float t : {1.5f, 0.0f, 0.5f}) director->playableAsset.AddSignal(t, go, "Stamp");
  GameObject* actor = GameObject::Create("actor");
  // Starts hidden, so being active after the step can only come from the activation track.
  actor->SetActive(false);
  director->playableAsset.AddActivation(1.0f, 2.0f, actor);
  TransformTrack& path = director->playableAsset.AddTransformTrack(actor->transform());
  path.AddKey(0.0f, Vector3(0, 0, 0), Vector3::zero());
  path.AddKey(2.0f, Vector3(10, 0, 0), Vector3(0, 90, 0));
  director->playableAsset.AddCaption(0.2f, 1.9f, go, "line");
  Time::maximumDeltaTime(60.f);  // let the whole stall through as one game-time step
  director->Play();
  Frames(1, 30.0);
  // Stamp reads the director's clock during delivery. The three different times show that the
  // clock is set to each signal's own time, though a single step covers them all.
  EXPECT_EQ(cue->calls, (std::vector<std::string>{"at 0.000000", "at 0.500000", "at 1.500000"}));
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_TRUE(actor->activeSelf()) << "a span reaching the end holds on the last frame";
  EXPECT_NEAR(actor->transform()->position().x, 10.f, 1e-4f);
  EXPECT_NEAR(actor->transform()->eulerAngles().y, 90.f, 1e-3f);
  // The caption's span was stepped over whole: nothing was on screen at any frame.
  EXPECT_TRUE(cue->captions.empty());
  Frames(5, 30.0);
  EXPECT_EQ(cue->calls.size(), 3u) << "a stopped director fires nothing more";
}

TEST_F(PlayableDirectorTest, ActivationFollowsTheSpansAndStopAppliesThePostPlaybackState) {
  struct Case {
    PostPlayback post;
    bool before, after;
  };
  // The stop comes after the second span, when the actor is hidden. LeaveAsIs therefore ends
  // hidden whatever came before, while Revert goes back to the state from before the play; it is
  // tested from both starting states.
  const Case cases[] = {{PostPlayback::LeaveAsIs, true, false},
                        {PostPlayback::Active, false, true},
                        {PostPlayback::Inactive, true, false},
                        {PostPlayback::Revert, false, false},
                        {PostPlayback::Revert, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(detail::EnumToName(c.post)) + (c.before ? " from active" : ""));
    director->Stop();
    // Drops the tracks of the previous case, whose actor would otherwise still be driven.
    director->playableAsset.activationTracks.clear();
    GameObject* actor = GameObject::Create("actor");
    actor->SetActive(c.before);
    director->playableAsset.AddActivation(0.5f, 1.0f, actor);
    director->playableAsset.AddActivation(1.5f, 1.75f, actor);
    director->playableAsset.activationTracks[0].postPlayback = c.post;
    std::vector<bool> seen;
    director->Play();
    for (int i = 0; i < 7; ++i) {
      Frames(1, 0.25);  // 0.25 .. 1.75
      seen.push_back(actor->activeSelf());
    }
    // A span includes its start and excludes its end: the actor is shown at 0.5 and 0.75, hidden
    // at 1.0 and 1.25, shown at 1.5 and hidden again at 1.75.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, false}));
    Frames(1, 0.1);  // 1.85: the second span is over
    director->Stop();
    EXPECT_EQ(actor->activeSelf(), c.after);
  }
}

TEST_F(PlayableDirectorTest, TransformPathHoldsItsEndsAndCurvesThroughItsKeys) {
  GameObject* actor = GameObject::Create("actor");
  TransformTrack track;
  track.target = actor->transform();
  track.ease = false;
  // Authored out of order, as a file may have them.
  for (float t : {2.0f, 0.0f, 1.0f})
    track.keys.push_back({t, Vector3(t * 10, t == 1.0f ? 5.f : 0.f, 0), Vector3(0, t * 40, 0)});
  director->playableAsset.transformTracks.push_back(track);
  // Longer than the path, so the step at 3 s falls past the last key while the director is still
  // playing.
  director->playableAsset.duration = 4.0f;
  director->playableAsset.signals.clear();
  struct Step {
    int quarters;  // frames of 0.25 s
    float x, y, yaw;
  };
  // Through a key the curve passes exactly; past the last it holds.
  const Step steps[] = {
      {0, 0, 0, 0}, {4, 10, 5, 40}, {2, 15, 2.5f, 60}, {2, 20, 0, 80}, {4, 20, 0, 80}};
  director->Play();
  for (const Step& s : steps) {
    Frames(s.quarters, 0.25);
    SCOPED_TRACE(director->time());
    // The expected position at 1.5 s is the straight-line midpoint between two keys. The curve may
    // bow away from it, so positions get a tolerance of 1 while yaw is held tightly.
    EXPECT_NEAR(actor->transform()->position().x, s.x, 1.f);
    EXPECT_NEAR(actor->transform()->position().y, s.y, 1.f);
    EXPECT_NEAR(actor->transform()->eulerAngles().y, s.yaw, 0.01f);
  }
  // Exactly on the keys.
  director->time(1.0);
  // Setting the clock moves the actor at once: no frame runs between the jump back from 3 s and
  // these checks.
  EXPECT_FLOAT_EQ(actor->transform()->position().x, 10.f);
  EXPECT_FLOAT_EQ(actor->transform()->position().y, 5.f);
}

TEST_F(PlayableDirectorTest, AnimationTrackEntersEachStateOnceAndCatchesUpAnActorShownLater) {
  GameObject* actor = GameObject::Create("actor");
  auto* anim = actor->AddComponent<Animator>();
  auto ctl = std::make_shared<AnimatorController>();
  // States of 10 s that loop cannot end during the test, so every change of state comes from the
  // track or from the direct Play call.
  for (const char* state : {"Idle", "Walk", "Roar"}) ctl->AddState(state, 10.f, true);
  anim->controller = ctl;
  actor->SetActive(false);
  director->playableAsset.AddActivation(1.0f, 2.0f, actor);
  // Begins before the actor is shown at 1.0, so the track has to apply Walk late, when the
  // animator becomes active.
  director->playableAsset.AddAnimation(0.5f, anim, "Walk", 0.f);
  director->playableAsset.AddAnimation(1.75f, anim, "Roar", 0.f);
  director->Play();
  Frames(3, 0.25);  // 0.75: Walk is in force but the actor is hidden
  Frames(1, 0.25);  // 1.0: shown, and put into Walk at once
  EXPECT_TRUE(anim->IsInState("Walk"));
  Frames(1, 0.25);
  anim->Play("Idle");  // someone else moves it: the track does not fight back
  Frames(1, 0.25);
  // The clip is entered once. Applying Walk again every frame would have replaced Idle by now.
  EXPECT_TRUE(anim->IsInState("Idle"));
  Frames(1, 0.25);  // 1.75: the next clip
  EXPECT_TRUE(anim->IsInState("Roar"));
}

TEST_F(PlayableDirectorTest, CaptionsChangeOnlyWhenTheLineInForceChangesAndStopClearsThem) {
  director->playableAsset.AddCaption(0.25f, 0.75f, go, "one");
  director->playableAsset.AddCaption(0.75f, 1.25f, go, "two");
  director->playableAsset.AddCaption(1.5f, 2.0f, go, "three");
  director->Play();
  Frames(7, 0.25);  // to 1.75, inside "three"
  // "one" gives way to "two" directly at 0.75 with no blank between them. The gap from 1.25 to 1.5
  // sends one empty line, and frames inside a caption send nothing.
  EXPECT_EQ(cue->captions, (std::vector<std::string>{"one", "two", "", "three"}));
  director->Stop();
  EXPECT_EQ(cue->captions.back(), "") << "a skipped cutscene leaves no line on screen";
  EXPECT_EQ(cue->captions.size(), 5u);
}

TEST_F(PlayableDirectorTest, FocusLossHoldsThePlayAndOnlyAPlayItPausedResumes) {
  for (bool pausedBefore : {false, true}) {
    SCOPED_TRACE(pausedBefore ? "paused by the game first" : "playing");
    // Puts the clock back to 0 so that both rounds can expect the same times.
    director->Stop();
    // With unscaled time the clock would run on through a mere time scale of 0, so the hold must
    // come from the engine pause.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play();
    Frames(1, 0.25);
    if (pausedBefore) director->Pause();
    Engine::Pause(true);
    Frames(8, 0.25);
    EXPECT_DOUBLE_EQ(director->time(), 0.25);
    Engine::Pause(false);
    // The engine pause must not lift a pause that the game had set itself before focus was lost.
    EXPECT_EQ(director->state(), pausedBefore ? PlayState::Paused : PlayState::Playing);
    Frames(1, 0.25);
    // The 2 s spent without focus are not caught up: a resumed play goes from 0.25 to 0.5 in one
    // ordinary frame.
    EXPECT_DOUBLE_EQ(director->time(), pausedBefore ? 0.25 : 0.5);
  }
}

}  // namespace
}  // namespace sc
