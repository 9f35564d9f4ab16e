#include "engine/services/Store.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/services/SimulatedStore.h"

namespace sc {
namespace {

struct State {
  std::unique_ptr<StoreBackend> backend;
  // The purchase waiting for its answer: its number and its caller's action.
  unsigned pending = 0;
  unsigned next = 1;
  Store::Done done;
};

State& S() {
  static State state;
  return state;
}

// Engine::Reset drops every real-time delay, so an answer on its way would never come and the
// store would stay busy for the next test.
class StoreResetSystem final : public EngineSystem {
 public:
  void OnEngineReset() override { Store::Reset(); }
  void EnsureRegistered() {
    if (registered_) return;
    registered_ = true;
    Engine::AddSystem(this);
  }

 private:
  bool registered_ = false;
};

StoreResetSystem& ResetSystem() {
  static StoreResetSystem system;
  return system;
}

// Ends the waiting purchase with `result`, if `number` is still the one waiting.
void Answer(unsigned number, const PurchaseResult& result) {
  State& s = S();
  if (s.pending == 0 || s.pending != number) return;
  Store::Done done = std::move(s.done);
  s.done = nullptr;
  s.pending = 0;
  if (done) done(result);
}

}  // namespace

bool Store::Purchase(const std::string& productId, Done done) {
  ResetSystem().EnsureRegistered();
  State& s = S();
  if (s.pending != 0 || productId.empty()) return false;
  const unsigned number = s.next++;
  s.pending = number;
  s.done = std::move(done);
  backend().Purchase(productId, [number](const PurchaseResult& result) { Answer(number, result); });
  return true;
}

bool Store::busy() { return S().pending != 0; }

StoreBackend& Store::backend() {
  State& s = S();
  if (!s.backend) s.backend = std::make_unique<SimulatedStore>();
  return *s.backend;
}

void Store::SetBackend(std::unique_ptr<StoreBackend> backend) {
  State& s = S();
  if (s.pending != 0) {
    PurchaseResult cancelled;
    cancelled.outcome = PurchaseOutcome::Cancelled;
    Answer(s.pending, cancelled);
  }
  s.backend = backend ? std::move(backend) : std::make_unique<SimulatedStore>();
}

void Store::Reset() {
  State& s = S();
  s.pending = 0;
  s.done = nullptr;
  s.backend = std::make_unique<SimulatedStore>();
}

}  // namespace sc
