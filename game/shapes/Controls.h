#pragma once
// The control pad of one player shape: a group of touch widgets under the gameplay screen,
// shown only while that shape's body is in use. Pads are found by shape and opened one at a
// time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class Controls : public Behaviour {
  SC_OBJECT(Controls, Behaviour)

  // Shown again each time the pad opens.
  std::vector<Ref<Transform>> Buttons;
  // The pad's group of transformation buttons.
  Ref<GameObject> transformations;

  static void Reflect(Reflector<Controls>& r) {
    r.Field("Buttons", &Controls::Buttons).Field("transformations", &Controls::transformations);
  }

  // The shape this pad serves (the engine's type() is the reflected class record).
  virtual ShapeID shapeType() const { return ShapeID::None; }

  // The pad shown now, or none.
  static Controls* active();
  // Shows the pad of `type` and hides the one shown before; Open(None) hides the shown pad.
  // Returns the pad opened, or none (also when it was already shown).
  static Controls* Open(ShapeID type);
  // The pad of `type` under the gameplay screen, or none.
  static Controls* Get(ShapeID type);
};

}  // namespace sc
