#pragma once
// Plays one state of an AnimatorController at a time and turns its timeline into calls.
//
// Each frame, after Update and routines and before LateUpdate, every enabled animator:
//   1. plays the state named by a pending trigger (consuming it), else takes the first
//      transition rule whose condition holds;
//   2. advances the state time by deltaTime x speed x state speed (unscaled delta with
//      updateMode UnscaledTime, so a cutscene can run while the game is paused);
//   3. fires the events crossed in (previous time, new time] in time order - the first
//      advance after entering a state includes its start, so events at 0 fire too - by
//      sending the event's method to every behaviour of the object;
//   4. loops, holds, or at the end of a non-looping state enters the default state
//      (a non-looping default state holds its last frame);
//   5. poses the objects the states' clips animate (below);
//   6. with ikPass, calls OnAnimatorIK(0) on the enabled behaviours of its object.
// An event handler that plays another state stops the rest of the old state's events.
//
// Poses: when any state has a clip, the animator binds each channel's target by name to the
// first object of that name under avatarRoot (its own object when unset), depth first, and
// remembers those objects' placements when bound as their rest pose. Each pass it writes the
// current state's clip over the rest pose onto them; during a cross-fade it blends from the
// pose of the state left (still advancing, firing nothing) or, when a fade starts during
// another, from the pose shown at that moment. A state without a clip shows the rest pose.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sc {

namespace detail {
class AnimationSystem;
}

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr std::pair<AnimatorUpdateMode, const char*> values[] = {
      {AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
};

class Animator : public Behaviour {
  SC_OBJECT(Animator, Behaviour)

  AnimatorControllerPtr controller;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool ikPass = false;
  // Without it, enabling the animator again starts over in the default state with the
  // controller's parameter defaults.
  bool keepStateOnDisable = false;
  // Where the clips' targets are looked up; null: this object.
  Ref<Transform> avatarRoot;

  static void Reflect(Reflector<Animator>& r);

  // Enters the state at once (again from the start if it is the current one). An unknown
  // state is an error and changes nothing.
  void Play(std::string_view stateName) { Play(stateName, 0.0f); }
  void Play(std::string_view stateName, float normalizedTime);
  // Enters the state at once and blends the pose into it over `seconds` (0: as Play).
  void CrossFade(std::string_view stateName, float seconds);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Empty without a controller.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view stateName) const;
  // Loops completed plus the fraction of the current one.
  float normalizedTime() const;
  // Seconds into the current loop of the state.
  float stateTime() const { return time_; }
  // How much of the shown pose is the current state's: rises from 0 to 1 over a cross-fade,
  // 1 outside one.
  float crossFadeWeight() const;
  bool isCrossFading() const { return fadeDuration_ > 0.0f; }

  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  float GetIKPositionWeight(AvatarIKGoal goal) const;

  // Advances by deltaTime seconds now, as the frame pass would (for tools and tests).
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::AnimationSystem;
  struct Param {
    std::string name;
    AnimatorControllerParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  // Resolved transition: state and parameter indices (-1: unknown, never taken).
  struct Rule {
    int from;  // -1: any state
    int to;
    int param;
  };
  // The method an event name resolves to on one component type (null: none).
  struct Receiver {
    const TypeInfo* type;
    const std::string* method;
    const MethodInfo* info;
  };
  struct IKGoal {
    Vector3 position;
    float weight = 0.0f;
  };

  void Bind();
  void BindBones();
  void ResetToDefaults();
  void EnterState(int index, float normalizedTime, float fadeSeconds = 0.0f);
  void AdvanceFade(float step);
  void SamplePose(int state, float time, std::vector<BonePose>& pose) const;
  void ApplyPose();
  void ApplyTriggersAndTransitions();
  bool ConditionHolds(const AnimatorTransition& t, Param& p, bool& consumesTrigger);
  void Send(const AnimationEvent& e);
  const MethodInfo* Resolve(const TypeInfo& type, const std::string& method);
  // False when the animator was destroyed, disabled or changed state in a handler.
  bool Fire(const AnimatorState& s, float from, float to, bool inclusive, uint32_t serial);
  void RunIKPass();
  Param* FindParam(std::string_view name);
  const Param* FindParam(std::string_view name) const;
  Param* ParamForWrite(std::string_view name, AnimatorControllerParameterType type);

  AnimatorControllerPtr source_;  // the controller field as last bound
  AnimatorControllerPtr bound_;   // source_, or a copy of it with events in time order
  std::vector<Param> params_;
  std::vector<Rule> rules_;
  std::vector<Receiver> receivers_;
  std::array<IKGoal, 4> ik_{};
  int state_ = -1;
  float time_ = 0.0f;
  int loops_ = 0;
  uint32_t serial_ = 0;  // bumped on every state entry
  bool justEntered_ = false;
  bool hasState_ = false;
  int systemIndex_ = -1;

  // Poses (empty when no state has a clip).
  struct Bone {
    Ref<Transform> transform;
    BonePose rest;
  };
  bool hasMotion_ = false;
  Transform* bonesRoot_ = nullptr;  // the root the bones were bound under
  std::vector<Bone> bones_;
  std::vector<std::vector<int>> channelBones_;  // per state: channel -> bone index
  int fadeFrom_ = -1;          // the state left; -1 none; -2 the frozen pose in fromPose_
  float fadeFromTime_ = 0.0f;  // its time, seconds into its loop
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;  // 0: no fade
  std::vector<BonePose> pose_, fromPose_, shown_;
};

}  // namespace sc
