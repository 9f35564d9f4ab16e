// Clips on an animator: sampling keys, poses written to the named objects, cross-fades and the
// clips' events fed through the states' event timeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Records the events it receives with the game time and the animator's state time.
class ClipEvents : public Behaviour {
  SC_OBJECT(ClipEvents, Behaviour)
  static void Reflect(Reflector<ClipEvents>& r) {
    r.Method("Power", &ClipEvents::Power).Method("Step", &ClipEvents::Step);
  }
  void Power(int state) { calls.push_back("Power" + std::to_string(state)); }
  void Step() { calls.push_back("Step"); }
  std::vector<std::string> calls;
};

Vector4 V(float x, float y, float z) { return {x, y, z, 0}; }
Vector4 Q(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// "Arm" moves from x=0 to x=2 over one second; rotation keys turn it 0 -> 90 degrees about Y.
std::shared_ptr<AnimationClip> Slide(const char* name, float from, float to, float length = 1.f) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  AnimationChannel pos;
  pos.target = "Arm";
  pos.property = AnimationChannel::Property::Position;
  pos.times = {0.f, length};
  pos.values = {V(from, 0, 0), V(to, 0, 0)};
  clip->channels.push_back(pos);
  return clip;
}

TEST(AnimationClipSampleTest, LinearStepClampAndShorterArc) {
  auto clip = Slide("Slide", 0.f, 2.f);
  AnimationChannel rot;
  rot.target = "Arm";
  rot.property = AnimationChannel::Property::Rotation;
  rot.times = {0.f, 1.f};
  // The second key is the same rotation as 90 degrees, written as its negated quaternion:
  // sampling must still take the 90-degree path, not the 270-degree one.
  const Quaternion q90 = Quaternion::Euler(0, 90, 0);
  rot.values = {Q(Quaternion::identity()), Vector4(-q90.x, -q90.y, -q90.z, -q90.w)};
  clip->channels.push_back(rot);
  AnimationChannel step;
  step.target = "Hand";
  step.property = AnimationChannel::Property::Scale;
  step.interpolation = AnimationChannel::Interpolation::Step;
  step.times = {0.f, 0.5f};
  step.values = {V(1, 1, 1), V(3, 3, 3)};
  clip->channels.push_back(step);

  std::vector<BonePose> pose(2);
  const std::vector<int> bones{0, 0, 1};
  SampleClip(*clip, 0.25f, bones, pose);
  EXPECT_NEAR(pose[0].position.x, 0.5f, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(pose[0].rotation, Quaternion::Euler(0, 22.5f, 0)), 0.f, 0.05f);
  EXPECT_EQ(pose[1].scale, Vector3(1, 1, 1));  // step: holds the first key
  SampleClip(*clip, 0.5f, bones, pose);
  EXPECT_EQ(pose[1].scale, Vector3(3, 3, 3));
  SampleClip(*clip, 5.f, bones, pose);  // past the end: the last key
  EXPECT_NEAR(pose[0].position.x, 2.f, 1e-5f);
  SampleClip(*clip, -1.f, bones, pose);  // before the start: the first key
  EXPECT_NEAR(pose[0].position.x, 0.f, 1e-5f);

  // An unbound channel (-1) or one past the pose list leaves the pose alone.
  std::vector<BonePose> untouched(1);
  SampleClip(*clip, 0.5f, {-1, 7, 3}, untouched);
  EXPECT_EQ(untouched[0].position, Vector3::zero());
}

TEST(AnimationClipSampleTest, BlendMovesFromOnePoseToTheOther) {
  std::vector<BonePose> a(1), b(1), out;
  b[0].position = Vector3(4, 0, 0);
  b[0].rotation = Quaternion::Euler(0, 90, 0);
  BlendPoses(a, b, 0.25f, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].position.x, 1.f, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(out[0].rotation, Quaternion::Euler(0, 22.5f, 0)), 0.f, 0.05f);
}

class AnimatorClipTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    go = GameObject::Create("body");
    arm = GameObject::Create("Arm", GameObject::Create("Rig", go->transform())->transform())
              ->transform();
    arm->localPosition(Vector3(9, 9, 9));  // the rest pose, shown by states without a clip
    events = go->AddComponent<ClipEvents>();
    animator = go->AddComponent<Animator>();
  }
  float ArmX() const { return arm->localPosition().x; }

  GameObject* go = nullptr;
  Transform* arm = nullptr;
  ClipEvents* events = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorClipTest, StatePosesTheNamedObjectAndTheStretchedClip) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddClipState("Slide", Slide("Slide", 0.f, 2.f));
  ctl->AddState("Still", 1.f, true);
  AnimatorState& slow = ctl->AddState("Slow", 4.f, false);  // the 1 s clip over 4 s
  slow.motion = Slide("Slow", 0.f, 2.f);
  animator->controller = ctl;

  animator->Evaluate(0.5f);
  EXPECT_NEAR(ArmX(), 1.f, 1e-4f);
  animator->Play("Slow");
  animator->Evaluate(1.f);
  EXPECT_NEAR(ArmX(), 0.5f, 1e-4f);  // a quarter of the way
  animator->Play("Still");
  animator->Evaluate(0.1f);
  EXPECT_EQ(arm->localPosition(), Vector3(9, 9, 9));
}

TEST_F(AnimatorClipTest, CrossFadeBlendsThePoseOverItsTimeWhileTheStateChangesAtOnce) {
  auto ctl = std::make_shared<AnimatorController>();
  auto a = Slide("A", 0.f, 0.f);
  auto b = Slide("B", 4.f, 4.f);
  ctl->AddClipState("A", a).loop = true;
  ctl->AddClipState("B", b).loop = true;
  animator->controller = ctl;
  animator->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(animator->crossFadeWeight(), 1.f);

  animator->CrossFade("B", 0.4f);
  EXPECT_TRUE(animator->IsInState("B"));
  EXPECT_TRUE(animator->isCrossFading());
  const float expected[] = {0.25f, 0.5f, 0.75f};
  for (float w : expected) {
    animator->Evaluate(0.1f);
    EXPECT_NEAR(animator->crossFadeWeight(), w, 1e-4f);
    EXPECT_NEAR(ArmX(), 4.f * w, 1e-3f);
  }
  animator->Evaluate(0.1f);
  EXPECT_FALSE(animator->isCrossFading());
  EXPECT_FLOAT_EQ(animator->crossFadeWeight(), 1.f);
  EXPECT_NEAR(ArmX(), 4.f, 1e-4f);

  // A fade started during another starts from the pose shown at that moment.
  animator->CrossFade("A", 0.4f);
  animator->Evaluate(0.2f);  // half way: x = 2
  animator->CrossFade("B", 0.4f);
  animator->Evaluate(0.2f);  // half way from 2 back to 4
  EXPECT_NEAR(ArmX(), 3.f, 1e-3f);
}

TEST_F(AnimatorClipTest, TriggersTransitionsAndTheStateEndFadeByTheControllersTime) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddClipState("Idle", Slide("Idle", 0.f, 0.f)).loop = true;
  ctl->AddClipState("Punch", Slide("Punch", 4.f, 4.f, 0.5f));
  ctl->AddParameter("Punch", AnimatorControllerParameterType::Trigger);
  ctl->crossFade = 0.2f;
  animator->controller = ctl;
  animator->Evaluate(0.1f);
  animator->SetTrigger("Punch");
  animator->Evaluate(0.1f);
  EXPECT_TRUE(animator->IsInState("Punch"));
  EXPECT_NEAR(animator->crossFadeWeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(ArmX(), 2.f, 1e-3f);
  animator->Evaluate(0.4f);  // Punch ends: back to Idle, blending out of Punch's last pose
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(ArmX(), 4.f, 1e-3f);
  animator->Evaluate(0.1f);
  EXPECT_NEAR(ArmX(), 2.f, 1e-3f);
  // Play does not fade.
  animator->Play("Punch");
  animator->Evaluate(0.01f);
  EXPECT_NEAR(ArmX(), 4.f, 1e-3f);
}

TEST_F(AnimatorClipTest, ClipEventsFireAtTheClipsTimesStretchedWithTheState) {
  auto kick = Slide("Kick", 0.f, 1.f);
  kick->events = {AnimationEvent::Int(0.25f, "Power", 1), AnimationEvent::Int(0.75f, "Power", 0)};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Idle", 1.f, true);
  AnimatorState& s = ctl->AddState("Kick", 2.f, false);  // 1 s clip over 2 s: events at .5, 1.5
  s.motion = kick;
  s.events.push_back(AnimationEvent::NoArg(1.f, "Step"));  // the state's own, in between
  animator->controller = ctl;
  animator->Play("Kick");
  std::vector<float> at;
  for (int i = 0; i < 10; ++i) {
    const size_t before = events->calls.size();
    animator->Evaluate(0.25f);
    for (size_t k = before; k < events->calls.size(); ++k) at.push_back(0.25f * (i + 1));
  }
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Power1", "Step", "Power0"}));
  EXPECT_EQ(at, (std::vector<float>{0.5f, 1.f, 1.5f}));
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorClipTest, LoopingClipFiresEachLoopAndAFadingOutStateFiresNothing) {
  auto walk = Slide("Walk", 0.f, 1.f);
  walk->loop = true;
  walk->events = {AnimationEvent::NoArg(0.f, "Step"), AnimationEvent::NoArg(0.5f, "Step")};
  auto kick = Slide("Kick", 3.f, 3.f);
  kick->events = {AnimationEvent::Int(0.5f, "Power", 1)};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddClipState("Walk", walk);
  ctl->AddClipState("Kick", kick);
  animator->controller = ctl;

  for (int i = 0; i < 10; ++i) animator->Evaluate(0.25f);  // 2.5 s: 0, .5, ... 2.5
  EXPECT_EQ(events->calls.size(), 6u);

  // Walk fades out over a second in which its own time passes two more step events: they stay
  // silent; Kick's event fires once, at Kick's time.
  events->calls.clear();
  animator->CrossFade("Kick", 1.f);
  for (int i = 0; i < 4; ++i) animator->Evaluate(0.25f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Power1"}));
}

}  // namespace
}  // namespace sc
