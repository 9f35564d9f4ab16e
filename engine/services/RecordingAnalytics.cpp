/*
 * Appends events to a mutex-guarded deque, trims it from the front past the capacity, and gives
 * readers copies or counts. The dependency check goes through calls_ and reads the availability
 * flag when it runs, not when it is requested.
 */
#include "engine/services/RecordingAnalytics.h"

namespace sc {

const std::variant<std::string, int64_t>* AnalyticsEvent::Find(
    std::string_view parameterName) const {
  // The last parameter of a name wins, as it does in the written form.
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    if (it->name == parameterName) return &it->value;
  }
  return nullptr;
}

void RecordingAnalytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> params) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), std::move(params)});
  // One event goes in per call, so dropping one is enough: with capacity 2, the third pushes out
  // the first.
  if (capacity_ != 0 && events_.size() > capacity_) events_.pop_front();
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(std::function<void(bool available)> done) {
  calls_.Run([this, done = std::move(done)] {
    // available() releases the mutex before `done` runs, so the callback may call back into this
    // object.
    if (done) done(available());
  });
}

std::vector<AnalyticsEvent> RecordingAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

// Counts held events only, not those dropped for capacity.
int RecordingAnalytics::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& e : events_) count += e.name == name ? 1 : 0;
  return count;
}

void RecordingAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool RecordingAnalytics::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

void RecordingAnalytics::available(bool value) {
  std::lock_guard lock(mutex_);
  available_ = value;
}

}  // namespace sc
