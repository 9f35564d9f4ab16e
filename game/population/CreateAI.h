#pragma once
// The spawn centre: its position is the centre of the ambient population, and its shapes are
// the kinds of items allowed to exist now. One per scene; where it sits is scene data (the
// gameplay scene keeps it on the player).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Physics.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class CreateAI : public Behaviour {
  SC_OBJECT(CreateAI, Behaviour)

  // Layers of the road nodes traffic is placed on.
  uint32_t nodeMask = Physics::AllLayers;
  // An item or pack whose shape is not in this set stops spawning and is recycled.
  ShapeID shapes = ShapeID::Robot | ShapeID::Car | ShapeID::Dino | ShapeID::Truck | ShapeID::Fly |
                   ShapeID::Transformable;

  static void Reflect(Reflector<CreateAI>& r) {
    r.Field("nodeMask", &CreateAI::nodeMask).Field("shapes", &CreateAI::shapes);
  }

  // The spawn centre enabled last (null once it is gone).
  static CreateAI* Inst();

  void OnEnable() override;
};

}  // namespace sc
