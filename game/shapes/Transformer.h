#pragma once
// One shape body of a character that can change shape. The root's TransformerController
// switches between its bodies; at most one is in use, the others are hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "game/core/Action.h"
#include "game/shapes/ShapeID.h"
#include "game/shapes/ShapeShiftLook.h"
#include "game/shapes/Transformation.h"

namespace sc {

class Animator;
class DamageManager;
class Health;
class TransformerController;

class Transformer : public Behaviour {
  SC_OBJECT(Transformer, Behaviour)

  // The owner; set when the controller adopts the body (and by player bodies on every
  // activation).
  Ref<TransformerController> controller;
  // Added to the carried-over position each time this body is activated.
  Vector3 SpawnOffset;
  Transformation _transformation;
  Ref<Health> hc;
  Ref<DamageManager> dm;
  Ref<Animator> anim;

  static void Reflect(Reflector<Transformer>& r);

  virtual ShapeID shape() const { return ShapeID::None; }
  // The character died while this body was in use.
  virtual void Dead() {}
  // Plays this body's step, then hides the body, then runs `callback` (may be empty).
  virtual void Deactivate(Action callback);
  // Places the body at pos + SpawnOffset facing rot.y (pitch and roll dropped), shows it,
  // plays its step and then runs Finish().
  virtual void Activate(Vector3 pos, Vector3 rot);
  // The body takes over: it takes the shared health.
  virtual void Finish();
  // Subscribes the body's damage events to the shared health (first time it is shown).
  void Start() override;
  // Editor wiring: finds hc, dm and anim on this object and points the step at this body.
  virtual void Reset();

  // The end of the leaving step: the departure is shown (when the body is shown) and the
  // body is hidden.
  void Depart();

  // Makes this body's leaving copy, flash and step effect ahead of its first change of shape.
  void WarmLooks();

  // For damage events wired in the scene.
  void damageReceived();
  void damageReceivedTraffic();

 private:
  // The change of shape as seen (ShapeShiftLook): the look unfolds on arrival, a copy of it
  // folds away on departure. Needs the controller to run on.
  void ShowArrival();
  void ShowDeparture();
  // The parts of the look as they are when whole, found on first arrival (not copied: a copy
  // finds its own).
  std::vector<shapeshift::Part> lookParts_;
  // Bumped by every arrival and departure: an older unfold stops.
  int lookRun_ = 0;
  // This body's leaving copy and flash, reused from one change to the next.
  shapeshift::Looks looks_;
};

}  // namespace sc
