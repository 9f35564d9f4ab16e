/*
 * Plays the states of an animator controller. Evaluate applies triggers and transitions, advances
 * the state's time while firing the events it passes, then writes the sampled and possibly
 * cross-faded pose onto the transforms and runs the IK callbacks. Evaluate, Play, the parameter
 * writers and several getters call Bind first, which notices a changed controller, turns names
 * into indices and resets the state. States are entered through EnterState, which changes serial_
 * so that event firing can tell when a handler has switched state and stop.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/detail/AnimationSystem.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sc {

namespace {

// GetCurrentStateName returns a reference, so the case without a state needs a string that
// outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// Looping states cross at most this many loop points per advance; a longer step (a huge
// speed or a hitch) skips whole loops instead of firing their events over and over.
constexpr int kMaxLoopsPerAdvance = 8;

// True when the states' event lists can be used as they are: in time order, and no clip with
// events of its own to merge in.
bool EventsReady(const AnimatorController& c) {
  for (const auto& s : c.states)
    if ((s.motion && !s.motion->events.empty()) ||
        !std::is_sorted(
            s.events.begin(), s.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }))
      return false;
  return true;
}

}  // namespace

void Animator::Reflect(Reflector<Animator>& r) {
  r.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("ikPass", &Animator::ikPass)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
      .Field("avatarRoot", &Animator::avatarRoot)
      .Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play))
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::OnEnable() {
  // Clearing the flag leaves the reset to the next Bind, which restarts the default state and the
  // declared parameters.
  if (!keepStateOnDisable) hasState_ = false;
  detail::AnimationSystem::Get().Add(*this);
}

void Animator::OnDisable() { detail::AnimationSystem::Get().Remove(*this); }

// Rebinds when the controller field changed since the last look; cheap otherwise.
void Animator::Bind() {
  if (controller != source_) {
    // source_ remembers the controller as assigned, while bound_ may be replaced by a private copy
    // below. Comparing the field with source_ keeps that copy from looking like a change on the
    // next call.
    source_ = controller;
    bound_ = controller;
    if (bound_ && !EventsReady(*bound_)) {
      // Merging and sorting edit the states, so they work on a copy and leave the assigned
      // controller as it was.
      auto sorted = std::make_shared<AnimatorController>(*bound_);
      for (auto& s : sorted->states) {
        if (s.motion && !s.motion->events.empty()) {
          // The clip is stretched over the state's length; so are its events.
          const float scale = s.motion->length > 0.0f ? s.length / s.motion->length : 1.0f;
          for (AnimationEvent e : s.motion->events) {
            // A 2-second clip on a 4-second state gives scale 2, so its event at 0.5 fires at 1
            // second.
            e.time *= scale;
            s.events.push_back(std::move(e));
          }
        }
        // A stable sort keeps events with equal times in list order, the state's own ahead of the
        // clip's.
        std::stable_sort(
            s.events.begin(), s.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      }
      bound_ = std::move(sorted);
    }
    receivers_.clear();
    rules_.clear();
    if (bound_) {
      for (const auto& t : bound_->transitions) {
        int param = -1;
        for (size_t i = 0; i < bound_->parameters.size(); ++i)
          if (bound_->parameters[i].name == t.parameter) param = static_cast<int>(i);
        // Rules are added in the order of bound_->transitions, so one index serves both lists. An
        // empty from is stored as -1 and matches whatever state is playing.
        rules_.push_back(
            {t.from.empty() ? -1 : bound_->FindState(t.from), bound_->FindState(t.to), param});
      }
    }
    hasState_ = false;
    hasMotion_ = false;
    if (bound_)
      for (const auto& st : bound_->states) hasMotion_ = hasMotion_ || st.motion != nullptr;
    // The root can't match a null bonesRoot_, so the next BindBones looks the channel targets up
    // again.
    bonesRoot_ = nullptr;
    bones_.clear();
    channelBones_.clear();
  }
  if (!hasState_) ResetToDefaults();
}

// Binds once per controller and root; objects destroyed since simply drop out of the pose.
void Animator::BindBones() {
  Transform* root = avatarRoot ? avatarRoot.get() : transform();
  if (root == bonesRoot_ && channelBones_.size() == bound_->states.size()) return;
  bonesRoot_ = root;
  bones_.clear();
  // Lists keep their room: a character whose look swaps models rebinds often.
  channelBones_.resize(bound_->states.size());
  for (std::vector<int>& channels : channelBones_) channels.clear();
  static std::vector<Transform*> stack;  // main thread only, like every animator
  // Returns the index in bones_ for a target name. A bone found earlier is reused, so channels
  // with the same target write into one pose entry. A newly found one records its current local
  // placement as its rest pose. No match gives -1, which SampleClip skips.
  auto find = [&](const std::string& name) -> int {
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].transform && bones_[i].transform->name() == name) return static_cast<int>(i);
    // Depth first, the root itself included.
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->name() == name) {
        bones_.push_back(
            {Ref<Transform>(t), {t->localPosition(), t->localRotation(), t->localScale()}});
        return static_cast<int>(bones_.size()) - 1;
      }
      const auto& kids = t->children();
      // Pushing the children in reverse makes the first child pop first, so among equal names the
      // one that comes first in the hierarchy wins.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return -1;
  };
  for (size_t s = 0; s < bound_->states.size(); ++s) {
    const AnimationClipPtr& clip = bound_->states[s].motion;
    if (!clip) continue;
    // A target that isn't found still adds its -1, which keeps the list aligned with the clip's
    // channels.
    for (const AnimationChannel& ch : clip->channels) channelBones_[s].push_back(find(ch.target));
  }
}

void Animator::ResetToDefaults() {
  hasState_ = true;
  // With no state playing, EnterState below sets up no fade, so a reset starts the default state
  // at full weight.
  state_ = -1;
  time_ = 0.0f;
  loops_ = 0;
  justEntered_ = false;
  // Values of parameters the controller does not declare survive; declared ones restart.
  std::vector<Param> extra;
  for (auto& p : params_)
    if (!bound_ || !bound_->FindParameter(p.name)) extra.push_back(std::move(p));
  params_.clear();
  if (bound_) {
    for (const auto& d : bound_->parameters)
      params_.push_back({d.name, d.type, d.defaultFloat, d.defaultInt, d.defaultBool});
  }
  // The undeclared parameters go last so the declared ones keep the indices that rules_ stores.
  for (auto& p : extra) params_.push_back(std::move(p));
  if (bound_) {
    int def = bound_->defaultStateIndex();
    if (def >= 0) EnterState(def, 0.0f);
  }
}

// Starts a state at normalizedTime, whose whole part counts loops and whose fraction is the
// position: 2.25 on a looping 4-second state gives loops_ 2 and time_ 1. A state that doesn't loop
// is clamped to its end, and negative times start at 0. A fade is set up when some state has a
// motion, a state was playing and fadeSeconds is positive; otherwise a running fade is dropped.
void Animator::EnterState(int index, float normalizedTime, float fadeSeconds) {
  if (hasMotion_ && fadeSeconds > 0.0f && state_ >= 0) {
    if (fadeDuration_ > 0.0f) {
      // A fade during a fade starts from what is shown now.
      fromPose_ = shown_;
      // The value -2 marks a frozen source pose: AdvanceFade and ApplyPose step and resample the
      // source just for indices of 0 or more, so fromPose_ stays as copied.
      fadeFrom_ = -2;
    } else {
      fadeFrom_ = state_;
      fadeFromTime_ = time_;
    }
    fadeElapsed_ = 0.0f;
    fadeDuration_ = fadeSeconds;
  } else {
    fadeFrom_ = -1;
    fadeDuration_ = 0.0f;
  }
  state_ = index;
  const AnimatorState& s = bound_->states[static_cast<size_t>(index)];
  float n = std::max(normalizedTime, 0.0f);
  loops_ = s.loop ? static_cast<int>(std::floor(n)) : 0;
  float frac = s.loop ? n - std::floor(n) : std::min(n, 1.0f);
  time_ = frac * s.length;
  // Makes the next Evaluate include events that sit exactly at the starting time.
  justEntered_ = true;
  // Fire compares this number, so entering the same state again also counts as a switch.
  ++serial_;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  Bind();
  if (!bound_) {
    Log::Error("Animator on '" + name() + "': Play(\"" + std::string(stateName) +
               "\") without a controller");
    return;
  }
  int i = bound_->FindState(stateName);
  if (i < 0) {
    Log::Error("Animator on '" + name() + "': no state '" + std::string(stateName) +
               "' in controller '" + bound_->name + "'");
    return;
  }
  EnterState(i, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  Bind();
  int i = bound_ ? bound_->FindState(stateName) : -1;
  if (i < 0) {
    Play(stateName);  // logs why
    return;
  }
  EnterState(i, 0.0f, std::max(seconds, 0.0f));
}

float Animator::crossFadeWeight() const {
  // A weight of 1 means the current state alone is shown, which is also the answer when no fade is
  // running.
  if (fadeDuration_ <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

const std::string& Animator::GetCurrentStateName() const {
  // Binding is lazy, so even a const query may have to do it. This lets a caller assign the
  // controller field and ask for the state at once.
  const_cast<Animator*>(this)->Bind();
  if (state_ < 0) return EmptyName();
  return bound_->states[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view stateName) const {
  return !stateName.empty() && GetCurrentStateName() == stateName;
}

float Animator::normalizedTime() const {
  const_cast<Animator*>(this)->Bind();
  if (state_ < 0) return 0.0f;
  const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
  // A state without length counts as having finished one pass, which also avoids dividing by zero.
  if (s.length <= 0.0f) return static_cast<float>(loops_) + 1.0f;
  return static_cast<float>(loops_) + time_ / s.length;
}

// ---- parameters ----

Animator::Param* Animator::FindParam(std::string_view n) {
  for (auto& p : params_)
    if (p.name == n) return &p;
  return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view n) const {
  for (const auto& p : params_)
    if (p.name == n) return &p;
  return nullptr;
}

// A parameter the controller does not declare is created on first write; writing a declared
// parameter as another type is refused.
Animator::Param* Animator::ParamForWrite(std::string_view n, AnimatorControllerParameterType t) {
  // Binding must come before the lookup, or a declared parameter could be missing from params_ and
  // be created here as an undeclared one.
  Bind();
  if (Param* p = FindParam(n)) {
    if (p->type == t) return p;
    Log::Warning("Animator on '" + name() + "': parameter '" + std::string(n) + "' is a " +
                 detail::EnumToName(p->type) + ", not a " + detail::EnumToName(t));
    return nullptr;
  }
  params_.push_back({std::string(n), t});
  // The pointer goes into params_, so adding another parameter can invalidate it; the setters use
  // it at once.
  return &params_.back();
}

void Animator::SetTrigger(std::string_view n) {
  // This just raises the flag. Evaluate acts on it later, so setting a trigger twice before then
  // has the effect of setting it once.
  if (Param* p = ParamForWrite(n, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
  if (Param* p = ParamForWrite(n, AnimatorControllerParameterType::Trigger)) p->b = false;
}
bool Animator::GetTrigger(std::string_view n) const {
  const Param* p = FindParam(n);
  return p && p->type == AnimatorControllerParameterType::Trigger && p->b;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (Param* p = ParamForWrite(n, AnimatorControllerParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(std::string_view n) const {
  const_cast<Animator*>(this)->Bind();
  const Param* p = FindParam(n);
  return p && p->type == AnimatorControllerParameterType::Bool && p->b;
}
void Animator::SetFloat(std::string_view n, float v) {
  if (Param* p = ParamForWrite(n, AnimatorControllerParameterType::Float)) p->f = v;
}
float Animator::GetFloat(std::string_view n) const {
  const_cast<Animator*>(this)->Bind();
  const Param* p = FindParam(n);
  // A missing parameter and one of another type both read as 0.
  return p && p->type == AnimatorControllerParameterType::Float ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
  if (Param* p = ParamForWrite(n, AnimatorControllerParameterType::Int)) p->i = v;
}
int Animator::GetInteger(std::string_view n) const {
  const_cast<Animator*>(this)->Bind();
  const Param* p = FindParam(n);
  return p && p->type == AnimatorControllerParameterType::Int ? p->i : 0;
}

// ---- IK ----

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  // The mask keeps the index within 0 to 3.
  ik_[static_cast<size_t>(goal) & 3].position = position;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  return ik_[static_cast<size_t>(goal) & 3].position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  ik_[static_cast<size_t>(goal) & 3].weight = std::clamp(weight, 0.0f, 1.0f);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return ik_[static_cast<size_t>(goal) & 3].weight;
}

// ---- the frame pass ----

bool Animator::ConditionHolds(const AnimatorTransition& t, Param& p, bool& consumesTrigger) {
  using T = AnimatorControllerParameterType;
  using M = AnimatorConditionMode;
  if (p.type == T::Trigger || p.type == T::Bool) {
    bool on = p.b;
    // An If condition on a raised trigger uses it up. IfNot leaves the trigger alone, and bools
    // keep their value.
    consumesTrigger = p.type == T::Trigger && on && t.mode == M::If;
    return t.mode == M::If ? on : t.mode == M::IfNot ? !on : false;
  }
  // Integers are compared as floats so they can share the threshold, and Equals and NotEqual
  // compare exactly.
  float v = p.type == T::Float ? p.f : static_cast<float>(p.i);
  switch (t.mode) {
    case M::Greater:
      return v > t.threshold;
    case M::Less:
      return v < t.threshold;
    case M::Equals:
      return v == t.threshold;
    case M::NotEqual:
      return v != t.threshold;
    default:
      return false;
  }
}

// Switches state in two ways. First, a raised trigger with the name of a state enters that state
// and is used up; when several are raised they are entered in turn and the last one stays. Then
// the transitions are tried in order against the state now playing, and the first whose condition
// holds is taken, so at most one transition happens per call.
void Animator::ApplyTriggersAndTransitions() {
  for (auto& p : params_) {
    if (p.type != AnimatorControllerParameterType::Trigger || !p.b) continue;
    int s = bound_->FindState(p.name);
    if (s < 0) continue;
    p.b = false;
    EnterState(s, 0.0f, bound_->crossFade);
  }
  for (size_t i = 0; i < rules_.size(); ++i) {
    const Rule& rule = rules_[i];
    if (rule.to < 0 || rule.param < 0) continue;
    // A rule that matches from any state is skipped while its target is playing; otherwise a bool
    // that stays true would restart the state on each call. Other rules need their from state to
    // be the current one.
    if (rule.from < 0 ? rule.to == state_ : rule.from != state_) continue;
    // Declared parameters lead params_ in the controller's order.
    Param& p = params_[static_cast<size_t>(rule.param)];
    bool consumesTrigger = false;
    if (!ConditionHolds(bound_->transitions[i], p, consumesTrigger)) continue;
    if (consumesTrigger) p.b = false;
    EnterState(rule.to, 0.0f, bound_->crossFade);
    break;
  }
}

// Sends the events between from and to, leaving out from itself unless inclusive is set. For steps
// 0 to 0.5 and 0.5 to 1, an event at 0.5 fires in the first and is left out of the second. Returns
// false once a handler has destroyed or disabled this animator or entered a state; the caller must
// then return at once, as its view of the state is out of date.
bool Animator::Fire(const AnimatorState& s, float from, float to, bool inclusive, uint32_t serial) {
  if (s.events.empty()) return true;
  Ref<Animator> self(this);
  for (const AnimationEvent& e : s.events) {
    // Stopping here relies on Bind having put the events in time order.
    if (e.time > to) break;
    if (e.time < from || (!inclusive && e.time == from)) continue;
    Send(e);
    // self is tested first because the other two checks read members of an animator the handler
    // may have destroyed.
    if (!self || serial_ != serial || !isActiveAndEnabled()) return false;
  }
  return true;
}

// Lookups by name are cached per component type: the event names live in bound_, which
// the cache is cleared with.
const MethodInfo* Animator::Resolve(const TypeInfo& type, const std::string& method) {
  // Names are compared by address, which works because the strings stay in place inside bound_. A
  // type without the method is cached too, as a null info, so it isn't searched again.
  for (const Receiver& r : receivers_)
    if (r.type == &type && r.method == &method) return r.info;
  const MethodInfo* info = type.FindMethod(method);
  receivers_.push_back({&type, &method, info});
  return info;
}

// What GameObject::SendMessage does (every component with the method, in order; no receiver
// is an error), without looking the method up by name each time.
void Animator::Send(const AnimationEvent& e) {
  GameObject* go = gameObject();
  if (!go->activeInHierarchy()) return;
  const MessageArg arg = e.message();
  bool received = false;
  const auto& comps = go->components();
  // An index with the size read anew each round copes with a handler that adds components, where
  // an iterator could be invalidated.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    const MethodInfo* m = Resolve(c->type(), e.functionName);
    if (!m) continue;
    received = true;
    detail::Guarded(c, e.functionName, [&] { m->Invoke(*c, arg); });
  }
  if (!received)
    Log::Error("Animation event " + e.functionName + " has no receiver on '" + go->name() + "'");
}

void Animator::Evaluate(float deltaTime) {
  Bind();
  if (state_ < 0) return;
  Ref<Animator> self(this);
  ApplyTriggersAndTransitions();
  const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
  // Taken after the transitions, so the states they entered aren't mistaken for a switch made by
  // an event handler.
  const uint32_t serial = serial_;
  bool inclusive = justEntered_;
  justEntered_ = false;
  // Negative speeds give a step of 0, so time holds still instead of running backward.
  float step = std::max(deltaTime * speed * s.speed, 0.0f);
  const float length = s.length;
  // The fade follows the animator's speed but not the state's, so a slow state doesn't lengthen
  // its own fade.
  AdvanceFade(std::max(deltaTime * speed, 0.0f));

  if (length <= 0.0f) {
    // A zero-length state: its events fire once on entry, then it ends like any other.
    if (inclusive && !Fire(s, 0.0f, 0.0f, true, serial)) return;
    if (!s.loop && state_ != bound_->defaultStateIndex())
      EnterState(bound_->defaultStateIndex(), 0, bound_->crossFade);
  } else if (s.loop) {
    float prev = time_;
    float next = time_ + step;
    // With length 1, time_ 0.8 and a step of 0.5, next is 1.3. The first round fires the events
    // after 0.8 up to 1, the second those from 0 to 0.3, and time_ ends at 0.3 with loops_ one
    // higher.
    for (int crossed = 0;; ++crossed) {
      if (!Fire(s, prev, std::min(next, length), inclusive, serial)) return;
      if (next < length) {
        time_ = next;
        break;
      }
      next -= length;
      ++loops_;
      if (crossed + 1 >= kMaxLoopsPerAdvance) {
        // At the cap the remaining whole loops are added to the count and taken out of next, so
        // the following round is the last and the position stays right.
        loops_ += static_cast<int>(next / length);
        next = std::fmod(next, length);
      }
      prev = 0.0f;
      // A new lap has to include its start, or events at time 0 would fire on entry and not on
      // later laps.
      inclusive = true;
    }
  } else {
    float next = time_ + step;
    if (!Fire(s, time_, std::min(next, length), inclusive, serial)) return;
    // The time is stored before the default state is entered, because a fade takes time_ as the
    // position of the state being left.
    time_ = std::min(next, length);
    if (next >= length) {
      int def = bound_->defaultStateIndex();
      // A finished state gives way to the default one. The default state itself stays at its end,
      // where repeated calls don't restart it.
      if (state_ != def) EnterState(def, 0.0f, bound_->crossFade);
    }
  }
  // When a handler switched state the code above has returned, so the pose of that new state is
  // first written by a later Evaluate.
  if (hasMotion_) ApplyPose();
  if (self && ikPass && isActiveAndEnabled()) RunIKPass();
}

// The state left goes on at its own pace while it fades out; its events stay silent.
void Animator::AdvanceFade(float step) {
  if (fadeDuration_ <= 0.0f) return;
  fadeElapsed_ += step;
  if (fadeElapsed_ >= fadeDuration_) {
    fadeDuration_ = 0.0f;
    fadeFrom_ = -1;
    return;
  }
  if (fadeFrom_ < 0) return;
  const AnimatorState& from = bound_->states[static_cast<size_t>(fadeFrom_)];
  const float next = fadeFromTime_ + step * from.speed;
  if (from.length <= 0.0f)
    fadeFromTime_ = 0.0f;
  else
    fadeFromTime_ = from.loop ? std::fmod(next, from.length) : std::min(next, from.length);
}

void Animator::SamplePose(int state, float time, std::vector<BonePose>& pose) const {
  pose.resize(bones_.size());
  // Starting from the rest pose returns properties this clip doesn't animate to their rest values
  // instead of leaving those of another clip. A state without a motion shows the rest pose itself.
  for (size_t i = 0; i < bones_.size(); ++i) pose[i] = bones_[i].rest;
  const AnimatorState& s = bound_->states[static_cast<size_t>(state)];
  if (!s.motion) return;
  // One second into a 4-second state that plays a 2-second clip samples the clip at 0.5.
  const float clipTime = s.length > 0.0f ? time * s.motion->length / s.length : 0.0f;
  SampleClip(*s.motion, clipTime, channelBones_[static_cast<size_t>(state)], pose);
}

void Animator::ApplyPose() {
  if (state_ < 0) return;
  BindBones();
  SamplePose(state_, time_, pose_);
  if (fadeDuration_ > 0.0f) {
    if (fadeFrom_ >= 0) SamplePose(fadeFrom_, fadeFromTime_, fromPose_);
    // A frozen pose can differ in size, for instance when the bones were bound again since. The
    // new pose then stands in for it, so the blend just shows the new pose.
    if (fromPose_.size() != pose_.size()) fromPose_ = pose_;
    BlendPoses(fromPose_, pose_, crossFadeWeight(), shown_);
  } else {
    shown_ = pose_;
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* t = bones_[i].transform.get();
    if (!t) continue;
    const BonePose& p = shown_[i];
    t->localPosition(p.position);
    t->localRotation(p.rotation);
    t->localScale(p.scale);
  }
}

// Runs after the pose is written, so the handlers adjust the placement of this frame rather than
// being overwritten by it.
void Animator::RunIKPass() {
  const auto& comps = gameObject()->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(comps[i].get());
    if (!b || !b->isActiveAndEnabled()) continue;
    detail::Guarded(b, "OnAnimatorIK", [&] { b->OnAnimatorIK(0); });
  }
}

}  // namespace sc
