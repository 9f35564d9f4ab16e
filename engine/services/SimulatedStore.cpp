/*
 * Parses the store settings text and answers purchases from the configured outcomes. Purchase
 * picks the outcome and updates the counters at once, then passes a self-contained result to
 * MainThread::After for delivery after the latency. Outcomes therefore follow the order of
 * requests, whatever the latency of each.
 */
#include "engine/services/SimulatedStore.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/MainThread.h"

namespace sc {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<PurchaseOutcome> OutcomeNamed(std::string_view word) {
  if (word == "buy" || word == "succeed") return PurchaseOutcome::Purchased;
  if (word == "fail") return PurchaseOutcome::Failed;
  if (word == "cancel") return PurchaseOutcome::Cancelled;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SimulatedStoreSettings::Parse(std::string_view text,
                                                         SimulatedStoreSettings& settings) {
  // Entries go into a copy that is assigned only after the last one has passed, so an early return
  // needs no undo.
  SimulatedStoreSettings parsed = settings;
  parsed.outcomes.clear();
  bool anyOutcome = false;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    // A comma at the very end leaves no text and ends the loop, so "buy," is accepted while ",buy"
    // and "buy,,fail" are not.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.empty()) return "empty entry in the store settings";
    if (const size_t eq = item.find('='); eq != std::string_view::npos) {
      const std::string_view key = Trim(item.substr(0, eq));
      const std::string value(Trim(item.substr(eq + 1)));
      if (key != "latency") return "unknown store setting '" + std::string(key) + "'";
      double seconds = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      // from_chars also accepts "nan" and "inf", and NaN would slip through both range
      // comparisons, hence the isfinite test.
      if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(seconds) ||
          seconds < 0 || seconds > 600)
        return "store latency needs seconds from 0 to 600, not '" + value + "'";
      parsed.latency = seconds;
      continue;
    }
    const std::optional<PurchaseOutcome> outcome = OutcomeNamed(item);
    if (!outcome) return "unknown store outcome '" + std::string(item) + "' (buy, fail or cancel)";
    parsed.outcomes.push_back(*outcome);
    anyOutcome = true;
  }
  // Text such as "latency=0.2" names no outcome and keeps the list already set.
  if (!anyOutcome) parsed.outcomes = settings.outcomes;
  settings = std::move(parsed);
  return std::nullopt;
}

SimulatedStore::SimulatedStore(SimulatedStoreSettings settings) : settings_(std::move(settings)) {}

PurchaseOutcome SimulatedStore::Next() {
  const auto& list = settings_.outcomes;
  if (list.empty()) return PurchaseOutcome::Purchased;
  // With {Failed, Purchased}, next_ stops at 2 and index 1 repeats. An outcome queued then lands
  // at index 2 and is used next.
  const PurchaseOutcome outcome = list[next_ < list.size() ? next_ : list.size() - 1];
  if (next_ < list.size()) ++next_;
  return outcome;
}

void SimulatedStore::Purchase(const std::string& productId, Done done) {
  ++requests_;
  PurchaseResult result;
  result.productId = productId;
  result.outcome = Next();
  switch (result.outcome) {
    case PurchaseOutcome::Purchased:
      ++sold_;
      // Only sales take a number, so ids run SIM.1, SIM.2 with no gap for a failed or cancelled
      // purchase.
      result.orderId = "SIM." + std::to_string(++orders_);
      break;
    case PurchaseOutcome::Failed:
      result.message = "the payment was declined";
      break;
    case PurchaseOutcome::Cancelled:
      break;
  }
  // The answer carries no reference to this store, so replacing the backend meanwhile is safe.
  MainThread::After(settings_.latency, [done = std::move(done), result = std::move(result)] {
    if (done) done(result);
  });
}

}  // namespace sc
