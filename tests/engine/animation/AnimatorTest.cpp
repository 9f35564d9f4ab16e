/*
 * Drives an Animator through a small controller and checks which state it is in and which events
 * reached a listener on the same object. The fixture builds the object, the listener and the
 * controller before each test; a test then sets parameters or calls Play, and advances time with
 * Frames or a direct Evaluate. Events come back by method name into a call log, so one list shows
 * the order, the arguments and the arrival times. Some handlers act on the animator while it is
 * delivering events, which covers changes made in the middle of an update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

struct Call {
  std::string what;
  float time;
};

// Records the animation events it receives with the game time they arrived at.
class EventLog : public Behaviour {
  SC_OBJECT(EventLog, Behaviour)
  static void Reflect(Reflector<EventLog>& r) {
    // Events name their handler by string, so a handler must be registered here under the exact
    // name that the controllers below use.
    r.Method("Hit", &EventLog::Hit)
        .Method("Swing", &EventLog::Swing)
        .Method("End", &EventLog::End)
        .Method("Step", &EventLog::Step)
        .Method("Switch", &EventLog::Switch)
        .Method("Vanish", &EventLog::Vanish);
  }
  void Hit(int v) { calls.push_back({"Hit" + std::to_string(v), Time::time()}); }
  void Swing(std::string s) { calls.push_back({"Swing:" + s, Time::time()}); }
  // The float is turned into tenths to give a short stable name: 0.5 is logged as "End5".
  void End(float f) {
    calls.push_back({"End" + std::to_string(static_cast<int>(f * 10)), Time::time()});
  }
  void Step() { calls.push_back({"Step", Time::time()}); }
  void Switch() {
    // Logged before the state change, so the log shows that this event was delivered even though
    // its handler leaves the state.
    calls.push_back({"Switch", Time::time()});
    GetComponent<Animator>()->Play("Idle");
  }
  // Leaves no log entry, so a test using it can expect an empty log when everything after it is
  // held back.
  void Vanish() { GetComponent<Animator>()->enabled(false); }
  void OnAnimatorIK(int layer) override { ikCalls.push_back(layer); }

  std::vector<Call> calls;
  std::vector<int> ikCalls;
};

std::vector<std::string> Names(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.what);
  return out;
}

// Idle (default, looping, 1 s) and Attack (1 s, not looping) with three events authored out
// of time order, so the animator must order them itself.
std::shared_ptr<AnimatorController> MakeController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Robot";
  c->AddState("Idle", 1.0f, true);
  AnimatorState& attack = c->AddState("Attack", 1.0f, false);
  attack.events.push_back(AnimationEvent::Int(0.5f, "Hit", 1));
  attack.events.push_back(AnimationEvent::String(0.25f, "Swing", "left"));
  attack.events.push_back(AnimationEvent::Float(0.75f, "End", 0.5f));
  c->AddState("Jump", 0.5f, false);
  c->AddParameter("Speed", AnimatorControllerParameterType::Float);
  c->AddParameter("Grounded", AnimatorControllerParameterType::Bool);
  // Applies to the parameter added last, so this line must directly follow the one that adds
  // "Grounded".
  c->parameters.back().defaultBool = true;
  c->AddParameter("Leap", AnimatorControllerParameterType::Trigger);
  c->AddTransition("Idle", "Jump", "Leap");
  // Names no source state. The threshold is tested with Greater, so a Speed of 6 takes this
  // transition while the default of 0 leaves the animator in Idle.
  c->AddTransition("", "Attack", "Speed", AnimatorConditionMode::Greater, 5.0f);
  return c;
}

class AnimatorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    go = GameObject::Create("robot");
    log = go->AddComponent<EventLog>();
    animator = go->AddComponent<Animator>();
    animator->controller = MakeController();
  }
  GameObject* go = nullptr;
  EventLog* log = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeInOrderThenTheDefaultStateReturns) {
  animator->Play("Attack");
  // Runs 2 s, twice the length of Attack, so a second delivery of an event would show up in the
  // log.
  Frames(8, 0.25);
  ASSERT_EQ(Names(log->calls), (std::vector<std::string>{"Swing:left", "Hit1", "End5"}));
  // (prev, new]: an event exactly on a frame boundary fires in the frame that reaches it.
  EXPECT_FLOAT_EQ(log->calls[0].time, 0.25f);
  EXPECT_FLOAT_EQ(log->calls[1].time, 0.5f);
  EXPECT_FLOAT_EQ(log->calls[2].time, 0.75f);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, EventsCrossedInOneStepFireInTimeOrder) {
  animator->Play("Attack");
  // A single step of 1 s crosses all three events and the end of the state, so the order has to
  // come from the event times and not from separate frames.
  animator->Evaluate(1.0f);
  EXPECT_EQ(Names(log->calls), (std::vector<std::string>{"Swing:left", "Hit1", "End5"}));
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, PlayingAStateAgainRestartsItsEvents) {
  animator->Play("Attack");
  Frames(3, 0.2);  // 0.6 s: Swing and Hit fired
  animator->Play("Attack");
  // The restart begins again at 0 and runs 1.2 s, past the end of Attack. End appears only once
  // because the first run stopped at 0.6 s, short of 0.75.
  Frames(6, 0.2);
  EXPECT_EQ(Names(log->calls),
            (std::vector<std::string>{"Swing:left", "Hit1", "Swing:left", "Hit1", "End5"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryLoopIncludingTimeZero) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", 1.0f, true);
  c->AddEvent("Walk", AnimationEvent::NoArg(0.0f, "Step"));
  c->AddEvent("Walk", AnimationEvent::NoArg(0.5f, "Step"));
  animator->controller = c;
  Frames(12, 0.25);  // 3 s: steps at 0, .5, 1, 1.5, 2, 2.5, 3
  // The event at 0 fires on entry and again at each wrap. The one at 3 s is the start of the
  // fourth loop, reached exactly by the last frame.
  EXPECT_EQ(log->calls.size(), 7u);
  // Completed loops are counted in, so the value is 3 and does not wrap back to 0.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 3.0f);
}

TEST_F(AnimatorTest, TriggerNamedAfterAStatePlaysItAtTheNextUpdateAndIsConsumed) {
  animator->SetTrigger("Attack");
  // Setting the trigger changes nothing by itself; the state moves in the next update.
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(1, 0.25);
  EXPECT_TRUE(animator->IsInState("Attack"));
  EXPECT_FALSE(animator->GetTrigger("Attack"));
  // The update that enters Attack also advances it by the full 0.25 s, so Swing fires in that same
  // frame.
  EXPECT_EQ(Names(log->calls), (std::vector<std::string>{"Swing:left"}));
}

TEST_F(AnimatorTest, OtherTriggersWaitForATransitionThatConsumesThem) {
  animator->Play("Attack");
  animator->SetTrigger("Leap");  // Idle -> Jump only
  Frames(2, 0.25);
  EXPECT_TRUE(animator->IsInState("Attack"));
  // Attack has no transition on Leap, so the trigger stays set through these updates and is still
  // there when Idle is reached.
  EXPECT_TRUE(animator->GetTrigger("Leap"));
  Frames(2, 0.25);  // Attack ends -> Idle; the next update takes Idle -> Jump
  Frames(1, 0.25);
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_FALSE(animator->GetTrigger("Leap"));

  animator->Play("Idle");
  animator->SetTrigger("Leap");
  // Cleared before any update has seen it, so the Idle to Jump transition has nothing to consume.
  animator->ResetTrigger("Leap");
  Frames(1, 0.25);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndDriveTransitions) {
  // Read before any frame has run: the controller's defaults are visible as soon as it is
  // assigned.
  EXPECT_TRUE(animator->GetBool("Grounded"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  animator->SetFloat("Speed", 6.0f);
  Frames(1, 0.1);
  EXPECT_TRUE(animator->IsInState("Attack"));

  animator->SetInteger("Combo", 3);  // not declared: created on first write
  EXPECT_EQ(animator->GetInteger("Combo"), 3);

  LogCapture capture;
  // A write of the wrong type is logged and dropped, so Speed keeps the 6 set above.
  animator->SetBool("Speed", true);  // declared as a float
  EXPECT_TRUE(capture.Contains("'Speed' is a Float"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 6.0f);
}

TEST_F(AnimatorTest, UnknownStateIsAnErrorAndKeepsTheCurrentState) {
  LogCapture capture;
  animator->Play("Attack");
  // The failed Play must leave Attack in place and not fall back to the default state.
  animator->Play("Fly");
  EXPECT_TRUE(capture.Contains("no state 'Fly'"));
  EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, NormalUpdateFreezesAtTimeScaleZeroUnscaledKeepsRunning) {
  Time::timeScale(0.0f);
  animator->Play("Attack");
  Frames(4, 0.25);
  EXPECT_TRUE(log->calls.empty());
  EXPECT_TRUE(animator->IsInState("Attack"));

  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  // The same 1 s of frames now counts although the time scale is still 0, so all three events of
  // Attack fire.
  Frames(4, 0.25);
  EXPECT_EQ(log->calls.size(), 3u);
}

TEST_F(AnimatorTest, SpeedScalesStateTime) {
  animator->speed = 2.0f;
  animator->Play("Attack");
  Frames(1, 0.25);
  // 0.25 s at speed 2 is 0.5 s of a 1 s state.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, HandlerPlayingAnotherStateStopsTheRestOfTheOldEvents) {
  auto c = std::make_shared<AnimatorController>();
  // The Switch handler plays "Idle" by name, so this controller needs a state of that name too.
  c->AddState("Idle", 1.0f, true);
  c->AddState("Combo", 1.0f);
  c->AddEvent("Combo", AnimationEvent::NoArg(0.1f, "Switch"));
  c->AddEvent("Combo", AnimationEvent::NoArg(0.2f, "Step"));
  animator->controller = c;
  animator->Play("Combo");
  // One step crosses both events. Switch at 0.1 leaves Combo, so Step at 0.2 belongs to a state no
  // longer playing and is dropped.
  animator->Evaluate(0.5f);
  EXPECT_EQ(Names(log->calls), (std::vector<std::string>{"Switch"}));
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, HandlerDisablingTheAnimatorStopsItsEventsButNotOtherAnimators) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Die", 1.0f);
  c->AddEvent("Die", AnimationEvent::NoArg(0.1f, "Vanish"));
  c->AddEvent("Die", AnimationEvent::NoArg(0.2f, "Step"));
  animator->controller = c;
  // With the IK pass on, the empty ikCalls below proves that the disabled animator skips its IK
  // callback too, even in the frame in which its own handler switched it off.
  animator->ikPass = true;
  GameObject* other = GameObject::Create("other");
  auto* otherLog = other->AddComponent<EventLog>();
  auto* otherAnim = other->AddComponent<Animator>();
  otherAnim->controller = MakeController();
  otherAnim->Play("Attack");
  Frames(3, 0.1);
  EXPECT_TRUE(log->ikCalls.empty());
  EXPECT_TRUE(log->calls.empty());
  // The other animator runs the full 0.3 s, which passes Swing at 0.25 but not Hit at 0.5.
  EXPECT_EQ(Names(otherLog->calls), (std::vector<std::string>{"Swing:left"}));
}

TEST_F(AnimatorTest, IKPassCallsOnAnimatorIKOncePerFrameOnlyWhenEnabled) {
  Frames(2);
  EXPECT_TRUE(log->ikCalls.empty());
  animator->ikPass = true;
  Frames(3);
  // One call per frame, each for layer 0. The two frames before ikPass was set added none.
  EXPECT_EQ(log->ikCalls, (std::vector<int>{0, 0, 0}));
  // The callback goes to enabled behaviours only, so the count stays at 3 although the animator
  // still runs its pass.
  log->enabled(false);
  Frames(1);
  EXPECT_EQ(log->ikCalls.size(), 3u);

  animator->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
  animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.5f);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
  // Weights are clamped to 1, and a goal that was never set reads 0.
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvanceAndRestartsInTheDefaultState) {
  animator->Play("Attack");
  animator->enabled(false);
  Frames(4, 0.25);
  EXPECT_TRUE(log->calls.empty());
  animator->enabled(true);
  // Enabling starts over in the default state; Attack is not resumed.
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, InstantiateSharesTheControllerAndCopiesSettings) {
  animator->speed = 1.5f;
  animator->ikPass = true;
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  GameObject* copy = Instantiate(go);
  auto* a = copy->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  // Compares pointers: both animators use the same controller object, while the settings below are
  // separate values on the copy.
  EXPECT_EQ(a->controller, animator->controller);
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  EXPECT_TRUE(a->ikPass);
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
  a->Play("Attack");
  Frames(4, 0.25);
  // The copy covers 1 s at speed 1.5, past the end of Attack, and its events go to the listener on
  // its own object.
  EXPECT_EQ(copy->GetComponent<EventLog>()->calls.size(), 3u);
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappensAndPlayIsAnError) {
  animator->controller = nullptr;
  LogCapture capture;
  animator->Play("Attack");
  Frames(2);
  EXPECT_TRUE(capture.Contains("without a controller"));
  // With no controller there is no current state, and its name reads as empty.
  EXPECT_EQ(animator->GetCurrentStateName(), "");
}

}  // namespace
}  // namespace sc
