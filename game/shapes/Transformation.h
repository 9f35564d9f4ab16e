#pragma once
// The transformation step of one shape body: an animation (with the body's physics paused
// while it plays) or a one-shot effect, then one frame, then the caller's continuation.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/core/Action.h"

namespace sc {

class Transformer;

// One copy of an effect template, shown again at every use instead of a fresh copy each time,
// so that changing shape in play makes no objects. Copies of its owner start without one (a
// copied body makes its own); the copy is destroyed with its owner.
class KeptEffect {
 public:
  KeptEffect() = default;
  KeptEffect(const KeptEffect&) noexcept {}
  KeptEffect& operator=(const KeptEffect&) noexcept { return *this; }
  ~KeptEffect();

  // Shows the copy of `tmpl` at the pose as a root object, started over from its beginning.
  // The copy is made on first use, and again when it was destroyed meanwhile or the template
  // changed. Returns the number of this showing, for Hide.
  uint32_t Show(const GameObject& tmpl, const Vector3& position, const Quaternion& rotation);
  // Makes the copy of `tmpl` now, hidden, so that the first showing in play makes nothing.
  void Warm(const GameObject& tmpl);
  // Hides the copy unless it has been shown again since showing `n`.
  void Hide(uint32_t n);
  GameObject* object() const { return object_.get(); }

 private:
  Ref<GameObject> object_;
  Ref<GameObject> from_;  // the template the copy was made from
  uint32_t shows_ = 0;
};

struct Transformation {
  Ref<Transformer> _transformer;
  // Animator state to play; empty for none.
  std::string animation;
  // Seconds of game time the animation is given before the body is released.
  float length = 0.f;
  // Shown (and hidden 2 s later) when there is no animation to play.
  Ref<GameObject> effect;

  static void Reflect(Reflector<Transformation>& r);

  // The step as a routine, then `callback`. Start it on the controller's component, never on
  // the body: the leaving body is hidden by the continuation and its own routines would stop
  // with it. The routine keeps only references, so a body destroyed meanwhile ends it quietly.
  Routine Perform(Action callback);
  // The same for the body leaving: after the step its departure is shown and it is hidden,
  // then `callback` runs.
  Routine Leave(Action callback);

  // The copy of `effect` the steps show, kept for the next one.
  KeptEffect shown;
};

}  // namespace sc
