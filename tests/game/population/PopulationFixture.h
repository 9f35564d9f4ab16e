#pragma once
// What the population tests share: an item kind placed wherever the test says, a template
// registry for it, a spawn centre and a population manager whose packs the test fills in
// before the first frame.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/population/AIController.h"
#include "game/population/AIItem.h"
#include "game/population/CreateAI.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

// An item of any shape that Relocate puts at `spot` (then moves `spot` along x by `step`, so
// that items do not stand on one another).
class PlacedItem : public AIItem {
  SC_OBJECT(PlacedItem, AIItem)

  ShapeID kind = ShapeID::Robot;
  inline static Vector3 spot;
  inline static float step = 0.f;
  inline static int relocations = 0;
  inline static int resets = 0;

  static void Reflect(Reflector<PlacedItem>& r) { r.Field("kind", &PlacedItem::kind); }

  ShapeID shape() const override { return kind; }
  void Relocate() override {
    transform()->position(spot);
    spot.x += step;
    ++relocations;
  }
  void Reset() override {
    ++resets;
    AIItem::Reset();
  }
  bool CheckSpace() override { return true; }
};

// A player body of a fixed shape, put in use by hand (no pads, cameras or HUD involved).
class StubPlayer : public Player {
  SC_OBJECT(StubPlayer, Player)
  ShapeID kind = ShapeID::Robot;
  ShapeID shape() const override { return kind; }
};

// The player's controller with one body in use at `at`, carrying a capsule the enemies can see.
inline StubPlayer* MakePlayer(Vector3 at, ShapeID shape = ShapeID::Robot,
                              ShapeID supported = ShapeID::None) {
  GameObject* root = GameObject::Create("PlayerController");
  auto* pc = root->AddComponent<PlayerController>();
  GameObject* go = GameObject::Create("PlayerBody", root->transform());
  go->transform()->position(at);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->center(Vector3(0, 0.9f, 0));
  auto* body = go->AddComponent<StubPlayer>();
  body->kind = shape;
  body->supportedShape = supported;
  pc->_active = body;
  pc->shape = shape;
  return body;
}

class PopulationFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Random::InitState(7);
    PlacedItem::spot = Vector3::zero();
    PlacedItem::step = 0.f;
    PlacedItem::relocations = 0;
    PlacedItem::resets = 0;
    centre = GameObject::Create("SpawnCentre")->AddComponent<CreateAI>();
    manager = GameObject::Create("Population")->AddComponent<AIController>();
  }

  // Registers (or replaces) the template `path`: one PlacedItem of `shape`.
  static std::string Template(const std::string& path, ShapeID shape) {
    Resources::RegisterTemplate(path, [shape] {
      GameObject* go = GameObject::Create("Item " + ToString(shape));
      go->AddComponent<PlacedItem>()->kind = shape;
      return go;
    });
    return path;
  }

  static AIPack Pack(ShapeID shape, int max, float spawnTime, const std::string& path) {
    AIPack pack;
    pack.shape = shape;
    pack.max = max;
    pack.spawnTime = spawnTime;
    if (!path.empty())
      if (GameObject* root = Resources::LoadTemplate(path))
        pack.resources.emplace_back(root->GetComponent<AIItem>());
    return pack;
  }

  static int Out(const AIPack& pack) { return pack.pool ? pack.pool->countActive() : 0; }
  static int Kept(const AIPack& pack) { return pack.pool ? pack.pool->countInactive() : 0; }

  CreateAI* centre = nullptr;
  AIController* manager = nullptr;
};

}  // namespace sc::test
