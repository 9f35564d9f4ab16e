#pragma once
// The root of a character that changes shape: owns the list of shape bodies, switches between
// them (leaving step, placement, arriving step) and holds the health they share.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "game/shapes/ShapeID.h"
#include "game/shapes/Transformer.h"

namespace sc {

class TransformerController : public Behaviour {
  SC_OBJECT(TransformerController, Behaviour)

  // The body in use (after TransformTo(None): the hidden body), or none.
  Ref<Transformer> _active;
  // The shape of the body in use, or the shape being switched to.
  ShapeID shape = ShapeID::None;
  std::vector<Ref<Transformer>> Shapes;
  // Placement carried over to the next body; only LastRot.y (yaw) is applied.
  Vector3 LastPos;
  Vector3 LastRot;

  static void Reflect(Reflector<TransformerController>& r);

  // Shared health: set into every body.
  virtual void UpdateHealth(float h);
  // Every body's maximum: health components get h rounded half to even, damage managers h.
  virtual void UpdateMaxHealth(float h);
  // Runs once the new placement is recorded, before the old body starts leaving.
  virtual void Intermediate() {}
  // Switches to the body of `shape`; a zero pos or rot (squared length below 9.99999944e-11)
  // stands for the placement of the body in use. False only for None, which hides the
  // character. Must not be called while a switch is under way.
  virtual bool TransformTo(ShapeID shape, Vector3 pos, Vector3 rot);
  // Switches to a body outside Shapes (it is not added to them). Always true.
  virtual bool TransformTo(Transformer* transformer);
  virtual void FindAndActivate(ShapeID shape);
  // Runs after FindAndActivate's look-up; _active is null when the shape was not found.
  virtual void NotFound() {}
  // Editor wiring: Shapes = the direct children carrying a Transformer, each adopted.
  virtual void Reset();
  // Health set-up: maximum and current health = the Robot body's maximum health.
  void Start() override;
  void Awake() override {}

  float Health() const { return Health_; }

 private:
  float Health_ = 0.f;
};

}  // namespace sc
