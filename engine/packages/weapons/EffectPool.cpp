/*
 * Lends out copies of effect templates and takes them back for reuse. An instance out in the game
 * has an entry in active_; GiveBack moves it to the free_ list of its template, where the next
 * Spawn of that template finds it. Entries leave active_ through a release call or through the
 * sweep in AfterLateUpdate, which also drops instances destroyed elsewhere.
 */
#include "engine/packages/weapons/EffectPool.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {
namespace {

// Packs both parts of the id into one map key: generation 2, index 5 becomes 0x0000000200000005.
uint64_t KeyOf(ObjectId id) { return (uint64_t{id.generation} << 32) | id.index; }

}  // namespace

EffectPool& EffectPool::Inst() {
  static EffectPool* pool = [] {
    auto* p = new EffectPool();
    // Registered inside the initialiser, so it happens exactly once; without it AfterLateUpdate
    // would not be called and timed effects would stay out.
    Engine::AddSystem(p);
    return p;
  }();
  return *pool;
}

GameObject* EffectPool::Spawn(const GameObject* effect, const Vector3& position,
                              const Quaternion& rotation, float life) {
  if (!effect) return nullptr;
  const uint64_t key = KeyOf(effect->id());
  GameObject* instance = nullptr;
  auto it = free_.find(key);
  if (it != free_.end()) {
    // Waiting instances die with their scene; skip those.
    auto& list = it->second;
    // Each entry looked at is popped, live or dead, so the chosen instance is no longer listed as
    // waiting.
    while (!list.empty() && !instance) {
      instance = list.back().get();
      list.pop_back();
    }
  }
  if (instance) {
    // The pose is set before activation, so code that runs on being enabled sees the new place and
    // not the last one.
    instance->transform()->SetPositionAndRotation(position, rotation);
    instance->SetActive(true);
  } else {
    instance = Instantiate(effect, position, rotation);
    if (!instance) return nullptr;
    ++created_;
  }
  // With life 2 at time 10 the release falls at 12; 0 marks an instance that stays out until it is
  // released.
  const double releaseAt = life > 0 ? Time::timeAsDouble() + life : 0.0;
  active_.push_back(Active{Ref<GameObject>(instance), key, releaseAt});
  return instance;
}

bool EffectPool::TryRelease(GameObject* instance) {
  if (!instance) return false;
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].instance.get() == instance) {
      GiveBack(i);
      return true;
    }
  }
  return false;
}

bool EffectPool::Release(GameObject* instance) {
  if (TryRelease(instance)) return true;
  Log::Error("EffectPool: Release of '" + (instance ? instance->name() : std::string("null")) +
             "', which is not an active pooled effect; ignored");
  return false;
}

bool EffectPool::IsPooled(const GameObject* instance) const {
  if (!instance) return false;
  for (const Active& a : active_)
    if (a.instance.get() == instance) return true;
  for (const auto& [key, list] : free_)
    for (const Ref<GameObject>& r : list)
      if (r.get() == instance) return true;
  return false;
}

void EffectPool::GiveBack(size_t index) {
  // Copied first, because the last entry then overwrites this slot. Filling the gap that way is
  // cheap but changes the order of active_, so indices held across this call are stale.
  Active entry = active_[index];
  active_[index] = active_.back();
  active_.pop_back();
  GameObject* go = entry.instance.get();
  // An object that is gone or about to go must not wait in free_, or Spawn could hand it out
  // again.
  if (!go || go->destroyPending()) return;
  go->SetActive(false);
  free_[entry.templateKey].push_back(entry.instance);
}

int EffectPool::countActive() const {
  int n = 0;
  for (const Active& a : active_) n += a.instance ? 1 : 0;
  return n;
}

int EffectPool::countInactive() const {
  int n = 0;
  for (const auto& [key, list] : free_)
    for (const Ref<GameObject>& r : list) n += r ? 1 : 0;
  return n;
}

// Leaves active_ and created_ alone; an instance still out later returns to a new list under its
// old key.
void EffectPool::Clear() {
  for (auto& [key, list] : free_)
    for (Ref<GameObject>& r : list) Destroy(r.get());
  free_.clear();
}

void EffectPool::AfterLateUpdate() {
  const double now = Time::timeAsDouble();
  // i advances only when the entry stays: a removal moves the last entry into slot i, and that one
  // must be checked too.
  for (size_t i = 0; i < active_.size();) {
    Active& a = active_[i];
    if (!a.instance) {  // destroyed by its scene or by game code
      active_[i] = active_.back();
      active_.pop_back();
    } else if (a.releaseAt > 0 && now >= a.releaseAt) {
      GiveBack(i);
    } else {
      ++i;
    }
  }
}

}  // namespace sc
