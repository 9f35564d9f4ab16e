/*
 * Plays timed steps against a ScriptedInput that the component owns. At keeps the list sorted by
 * time, and Update runs the steps that have come due, with next_ marking the boundary between done
 * and pending. The other scheduling calls are built on At.
 */
#include "engine/ui/InputScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {

InputScript::InputScript() : input_(std::make_unique<ScriptedInput>()) { UseHooks(kUpdate); }
InputScript::~InputScript() = default;

InputScript& InputScript::At(float seconds, Step step) {
  // Insert after every step due at the same time or earlier; steps already run stay run.
  auto pos = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                              seconds, [](float t, const Timed& s) { return t < s.time; });
  // A step due in the past lands at next_ and is run late, not lost: with steps at 1 and 3 and the
  // first one done, At(0.5) goes between them.
  steps_.insert(pos, Timed{seconds, std::move(step)});
  return *this;
}

InputScript& InputScript::TapAt(float seconds, Vector2 p) {
  return At(seconds, [p](ScriptedInput& in) { in.Tap(p); });
}

InputScript& InputScript::TapObjectAt(float seconds, GameObject* uiObject) {
  Ref<GameObject> target(uiObject);
  return At(seconds, [target](ScriptedInput& in) {
    if (GameObject* go = target.get())
      in.TapObject(go);
    else
      Log::Error("InputScript: the object to tap is gone; step skipped");
  });
}

InputScript& InputScript::HoldButtonAt(float seconds, std::string name, float duration) {
  return HoldAxisAt(seconds, std::move(name), 1.f, duration);
}

InputScript& InputScript::HoldAxisAt(float seconds, std::string name, float value, float duration) {
  At(seconds, [name, value](ScriptedInput& in) { in.HoldAxis(name, value); });
  // A negative duration counts as 0; the release then shares the hold's time but, being inserted
  // later, still runs after it.
  return At(seconds + std::max(0.f, duration), [name](ScriptedInput& in) { in.ReleaseAxis(name); });
}

void InputScript::Restart() {
  // Rewinding may skip a pending release step, so held input is let go first. The steps themselves
  // are kept for the replay.
  input_->ReleaseAll();
  next_ = 0;
  elapsed_ = 0.f;
  running_ = false;
}

void InputScript::Update() {
  // The first update adds no time, so the script starts at exactly 0.
  if (running_) elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  running_ = true;
  // A step may add steps; indices stay valid because At only inserts after next_.
  while (next_ < steps_.size() && steps_[next_].time <= elapsed_) {
    // Copied because a step that calls At can reallocate steps_ while it is running. next_
    // advances before the call, so a Restart from inside a step is not undone.
    Step step = steps_[next_].step;
    ++next_;
    step(*input_);
  }
}

// Time and position are kept, so enabling again resumes the script.
void InputScript::OnDisable() { input_->ReleaseAll(); }

}  // namespace sc
