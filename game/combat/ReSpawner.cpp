/*
 * Both halves work through one static queue: getObject swaps a respawnable object for a copy and
 * appends the hidden original, and Update reactivates originals from the front.
 */
#include "game/combat/ReSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/Effects.h"

namespace sc {
namespace {

Ref<ReSpawner>& InstRef() {
  static Ref<ReSpawner> inst;
  return inst;
}

std::vector<ReSpawner::Entry>& Queue() {
  static auto* queue = new std::vector<ReSpawner::Entry>;  // outlives scenes and statics
  return *queue;
}

}  // namespace

ReSpawner* ReSpawner::Inst() {
  if (ReSpawner* inst = InstRef().get()) return inst;
  InstRef() = GameObject::Create("Respawner")->AddComponent<ReSpawner>();
  return InstRef().get();
}

const std::vector<ReSpawner::Entry>& ReSpawner::queue() { return Queue(); }

void ReSpawner::Clear() { Queue().clear(); }

Effects* ReSpawner::getObject(Effects* obj) {
  Inst();
  if (!obj || !obj->respawn) return obj;
  // Cleared before Instantiate, so that the copy does not start with the flag set.
  obj->respawn = false;
  GameObject* original = obj->gameObject();
  Transform* t = obj->transform();
  Effects* copy = Instantiate(obj, t->position(), t->rotation(), t->parent());
  Queue().emplace_back(Ref<Effects>(obj), Time::timeSinceLevelLoad() + kReturnDelay);
  original->SetActive(false);
  return copy;
}

void ReSpawner::Update() {
  auto& queue = Queue();
  // Only gone entries at the front are dropped; one further back waits until it gets there.
  size_t stale = 0;
  while (stale < queue.size() && !queue[stale].first) ++stale;
  if (stale) queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(stale));
  if (queue.empty()) return;
  const Entry& first = queue.front();
  // The delay is fixed, so within a level the front entry is due first: queued at 40, it returns
  // at 55.
  if (first.second > Time::timeSinceLevelLoad()) return;
  Effects* obj = first.first.get();
  queue.erase(queue.begin());
  obj->gameObject()->SetActive(true);
}

}  // namespace sc
