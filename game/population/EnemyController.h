#pragma once
// The root of a shape-shifting enemy. When created it draws its body for each shape from the
// candidates it was authored with (so two enemies of one template usually look different) and
// removes the rest; when first shown it takes the shape of the player's body in use.
#include <vector>

#include "engine/core/Reflector.h"
#include "game/shapes/TransformerController.h"

namespace sc {

class EnemyController : public TransformerController {
  SC_OBJECT(EnemyController, TransformerController)

  // The candidate bodies of one shape.
  struct Resource {
    ShapeID shape = ShapeID::None;
    std::vector<Ref<Transformer>> options;
    static void Reflect(Reflector<Resource>& r) {
      r.Field("shape", &Resource::shape).Field("options", &Resource::options);
    }
  };

  static void Reflect(Reflector<EnemyController>& r) {
    r.Field("resources", &EnemyController::resources);
  }

  // Editor wiring: one resource per shape from Robot to Transformable, each holding the direct
  // child bodies of that shape.
  void Reset() override;
  // One body per shape, drawn at random; the other candidates are destroyed.
  void Awake() override;
  // Takes the player's shape (unless its transformable has already put it in one), then the
  // shared health set-up.
  void Start() override;

  const std::vector<Resource>& candidates() const { return resources; }

 private:
  std::vector<Resource> resources;
};

}  // namespace sc
