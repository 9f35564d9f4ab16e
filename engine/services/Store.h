#pragma once
// In-app purchases: the game asks the platform's store to sell a product and hears back once,
// on the main thread, whether it was bought, failed or was cancelled by the player.
//
// `Store` is a static facade over one StoreBackend, like Platform. Without a real store the
// backend is a SimulatedStore (engine/services/SimulatedStore.h), whose outcomes tests and the
// command line choose. The facade runs one purchase at a time: a second request while one is
// waiting for its answer is refused, so a double tap can never buy twice.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Reflection.h"

namespace sc {

enum class PurchaseOutcome { Purchased = 0, Failed = 1, Cancelled = 2 };

template <>
struct EnumNames<PurchaseOutcome> {
  static constexpr std::pair<PurchaseOutcome, const char*> values[] = {
      {PurchaseOutcome::Purchased, "Purchased"},
      {PurchaseOutcome::Failed, "Failed"},
      {PurchaseOutcome::Cancelled, "Cancelled"}};
};

struct PurchaseResult {
  PurchaseOutcome outcome = PurchaseOutcome::Failed;
  std::string productId;
  // The store's order number; empty unless bought.
  std::string orderId;
  // Why it failed, in the store's words; empty otherwise.
  std::string message;
};

class StoreBackend {
 public:
  using Done = std::function<void(const PurchaseResult&)>;
  virtual ~StoreBackend() = default;
  // Sells `productId`. Calls `done` exactly once, on the main thread, never from inside this
  // call.
  virtual void Purchase(const std::string& productId, Done done) = 0;
};

class Store {
 public:
  using Done = StoreBackend::Done;

  // Main thread. Starts a purchase; `done` hears the answer on the main thread. Refused (false,
  // `done` never called) while another purchase is waiting or for an empty product.
  static bool Purchase(const std::string& productId, Done done);
  // A purchase is waiting for the store's answer.
  static bool busy();

  static StoreBackend& backend();
  // Installs `backend` (null restores a fresh SimulatedStore). A purchase still waiting on the
  // old backend is answered Cancelled.
  static void SetBackend(std::unique_ptr<StoreBackend> backend);
  // Back to a fresh SimulatedStore with nothing waiting (tests).
  static void Reset();
};

}  // namespace sc
