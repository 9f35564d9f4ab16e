#pragma once
// The store used where no real one exists (desktop, headless runs, tests): it sells every
// product after a short real-time wait, and its answers follow a configured list of outcomes.
// Each purchase takes the next outcome of the list; once the list is used up the last one
// repeats (an empty list always sells). The wait counts in real time, so it also ends while
// the game is paused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Store.h"

namespace sc {

struct SimulatedStoreSettings {
  std::vector<PurchaseOutcome> outcomes;
  // Real seconds from a purchase request to its answer.
  double latency = 0.6;

  // Reads the command-line form: outcomes and key=value pairs separated by commas, e.g.
  // "fail,cancel,buy" or "buy,latency=0.2". Outcome words: buy (or succeed), fail, cancel.
  // Returns an error message naming the bad word and leaves `settings` as it was.
  static std::optional<std::string> Parse(std::string_view text, SimulatedStoreSettings& settings);
};

class SimulatedStore : public StoreBackend {
 public:
  explicit SimulatedStore(SimulatedStoreSettings settings = {});

  void Purchase(const std::string& productId, Done done) override;

  // Appends outcomes for the next purchases (tests and scripted players).
  void Queue(PurchaseOutcome outcome) { settings_.outcomes.push_back(outcome); }
  void latency(double seconds) { settings_.latency = seconds; }
  const SimulatedStoreSettings& settings() const { return settings_; }

  // Purchases asked of this store so far, and how many of them were (or will be) sold.
  int requests() const { return requests_; }
  int sold() const { return sold_; }

 private:
  PurchaseOutcome Next();

  SimulatedStoreSettings settings_;
  size_t next_ = 0;
  int requests_ = 0;
  int sold_ = 0;
  int orders_ = 0;
};

}  // namespace sc
