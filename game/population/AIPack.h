#pragma once
// One kind of item of the population manager: its templates, how many may be out at once, how
// often one spawns, and the pool its items live in.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "game/population/AIPool.h"
#include "game/shapes/ShapeID.h"

namespace sc {

class AIItem;

struct AIPack {
  // Compared with the spawn centre's shapes.
  ShapeID shape = ShapeID::None;
  // Most items out at once; also the pool's limit of kept items, and what Init creates.
  int32_t max = 10;
  // Each new item is a copy of one of these, chosen at random.
  std::vector<Ref<AIItem>> resources;
  // Created by Init; shared with the items, which hold it weakly.
  std::shared_ptr<AIPool> pool;
  // Given to every item the pack creates.
  float ClearDistance = 150.f;
  // Seconds between two spawns.
  float spawnTime = 1.f;
  // Countdown to the next spawn.
  float timer = 0.f;

  static void Reflect(Reflector<AIPack>& r);

  // Creates the pool and fills it with `max` hidden items, so that play only reuses them. A
  // pack without a usable template logs one error line and stays empty.
  void Init();
  // One physics step of the pack: counts down and, when due and allowed, takes an item out.
  // True when it did.
  bool Tick();
  // Disposes the pool: kept items are destroyed, items out are destroyed when they come back.
  void CleanUp();

  // Whether Init found the pack unusable (no template).
  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace sc
