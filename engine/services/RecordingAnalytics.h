#pragma once
// An analytics sink that keeps the events in memory: the default sink and the one tests read.
// Thread-safe.
#include <cstddef>
#include <deque>
#include <mutex>

#include "engine/services/Analytics.h"
#include "engine/services/detail/BackgroundCalls.h"

namespace sc {

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;

  // The value of parameter `name`, or null.
  const std::variant<std::string, int64_t>* Find(std::string_view parameterName) const;
};

class RecordingAnalytics : public Analytics {
 public:
  // Keeps at most `capacity` events, dropping the oldest (0 keeps all).
  explicit RecordingAnalytics(size_t capacity = 0) : capacity_(capacity) {}

  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> params = {}) override;
  void CheckAndFixDependenciesAsync(std::function<void(bool available)> done) override;

  std::vector<AnalyticsEvent> events() const;
  // Events named `name` logged so far.
  int Count(std::string_view name) const;
  void Clear();

  // What the dependency check reports (true by default).
  bool available() const;
  void available(bool value);

 private:
  mutable std::mutex mutex_;
  std::deque<AnalyticsEvent> events_;
  size_t capacity_;
  bool available_ = true;
  detail::BackgroundCalls calls_;
};

}  // namespace sc
