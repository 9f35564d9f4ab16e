/*
 * Turns the authored lists of candidate bodies into one live body per shape and picks the first
 * shape to show. Reset fills resources, Awake draws from them into Shapes and empties them, and
 * Start searches Shapes, so the three depend on that order.
 */
#include "game/population/EnemyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/population/AIItem.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

// A shape left out here is neither collected by Reset nor drawn by Awake.
constexpr ShapeID kShapes[] = {ShapeID::Robot, ShapeID::Car, ShapeID::Dino,
                               ShapeID::Truck, ShapeID::Fly, ShapeID::Transformable};

}  // namespace

void EnemyController::Reset() {
  resources.clear();
  for (ShapeID s : kShapes) {
    Resource res;
    res.shape = s;
    for (Transform* child : transform()->children())
      if (Transformer* body = child->gameObject()->GetComponent<Transformer>())
        if (body->shape() == s) res.options.emplace_back(body);
    resources.push_back(std::move(res));
  }
}

void EnemyController::Awake() {
  Shapes.clear();
  for (ShapeID s : kShapes) {
    for (Resource& res : resources) {
      if (res.shape != s || res.options.empty()) continue;
      const int pick = Random::Range(0, static_cast<int>(res.options.size()));
      Transformer* chosen = res.options[static_cast<size_t>(pick)].get();
      if (chosen) {
        Shapes.emplace_back(chosen);
        chosen->controller = this;
      }
      // Comparing with chosen also spares the drawn body if it is listed twice. If the drawn entry
      // is null, the shape gets no body and its remaining candidates are still destroyed.
      for (size_t i = res.options.size(); i-- > 0;)
        if (Transformer* other = res.options[i].get(); other && other != chosen)
          Destroy(other->gameObject());
      res.options.clear();
      break;
    }
  }
  resources.clear();
  resources.shrink_to_fit();
}

void EnemyController::Start() {
  if (!_active) {
    Player* player = PlayerController::active();
    const ShapeID target = player ? player->shape() : ShapeID::Robot;
    for (const Ref<Transformer>& body : Shapes) {
      if (!body || body->shape() != target) continue;
      // The matching body is relocated first, since TransformTo is given zero vectors and no real
      // place.
      if (AIItem* item = body->GetComponent<AIItem>()) item->Relocate();
      break;
    }
    TransformTo(target, Vector3::zero(), Vector3::zero());
  }
  TransformerController::Start();
}

}  // namespace sc
