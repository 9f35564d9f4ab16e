#pragma once
// The transformation step of one shape body: an animation (with the body's physics paused
// while it plays) or a one-shot effect, then one frame, then the caller's continuation.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "game/core/Action.h"

namespace sc {

class Transformer;

struct Transformation {
  Ref<Transformer> _transformer;
  // Animator state to play; empty for none.
  std::string animation;
  // Seconds of game time the animation is given before the body is released.
  float length = 0.f;
  // Spawned (and removed 2 s later) when there is no animation to play.
  Ref<GameObject> effect;

  static void Reflect(Reflector<Transformation>& r);

  // The step as a routine. Start it on the controller's component, never on the body: the
  // leaving body is hidden by the continuation and its own routines would stop with it. The
  // routine keeps only references, so a body destroyed meanwhile ends it quietly.
  Routine Perform(Action callback) const;
};

}  // namespace sc
