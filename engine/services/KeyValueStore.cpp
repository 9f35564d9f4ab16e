#include "engine/services/KeyValueStore.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/services/MemoryStore.h"

namespace sc {
namespace {

std::unique_ptr<KeyValueStore>& CurrentSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// Commits the current store at the points where a killed or backgrounded process must not
// lose progress. Registered with the engine the first time a store is installed, so a store
// installed before the engine's first frame is still covered.
class StoreCommitSystem final : public EngineSystem {
 public:
  // After every other system: the frame's writes are all in by then.
  int order() const override { return 1000000; }
  void EndFrame() override { CommitCurrent(); }
  void OnApplicationPause(bool paused) override {
    if (paused) CommitCurrent();
  }
  void OnApplicationQuit() override { CommitCurrent(); }

  void EnsureRegistered() {
    if (registered_) return;
    Engine::AddSystem(this);
    registered_ = true;
  }

 private:
  static void CommitCurrent() {
    if (auto& store = CurrentSlot()) store->Commit();
  }
  bool registered_ = false;
};

StoreCommitSystem& CommitSystem() {
  static StoreCommitSystem system;
  return system;
}

}  // namespace

KeyValueStore& KeyValueStore::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<MemoryStore>();
  return *slot;
}

void KeyValueStore::SetCurrent(std::unique_ptr<KeyValueStore> store) {
  auto& slot = CurrentSlot();
  if (slot) slot->Commit();
  // The old store is destroyed only after the new one is in place, so a store whose
  // destructor reads Current() never sees a dangling slot.
  std::unique_ptr<KeyValueStore> old = std::move(slot);
  slot = store ? std::move(store) : std::make_unique<MemoryStore>();
  old.reset();
  CommitSystem().EnsureRegistered();
}

bool KeyValueStore::IsStorable(std::string_view key, float value) {
  if (std::isfinite(value)) return true;
  const char* name = std::isnan(value) ? "NaN" : value > 0 ? "+inf" : "-inf";
  Log::Error("Save key \"" + std::string(key) + "\": refused to store " + name +
             "; the key keeps its previous value");
  return false;
}

}  // namespace sc
