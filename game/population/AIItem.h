#pragma once
// Base of every pooled item of the ambient population (traffic, pedestrians, creatures,
// transformable enemies).
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/render/Renderer.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class AIItem : public Behaviour {
  SC_OBJECT(AIItem, Behaviour)

  // Beyond this distance from the spawn centre the item is recycled or moved back.
  float clearDistance = 150.f;
  // The item's main visible mesh.
  Ref<Renderer> myBody;

  static void Reflect(Reflector<AIItem>& r) {
    r.Field("clearDistance", &AIItem::clearDistance).Field("myBody", &AIItem::myBody);
  }

  virtual ShapeID shape() const { return ShapeID::None; }
};

}  // namespace sc
