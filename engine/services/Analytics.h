#pragma once
// The analytics sink: named events with text or 64-bit integer parameters.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sc {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t> value;

  AnalyticsParameter() = default;
  AnalyticsParameter(std::string parameterName, std::string text)
      : name(std::move(parameterName)), value(std::move(text)) {}
  AnalyticsParameter(std::string parameterName, const char* text)
      : name(std::move(parameterName)), value(std::string(text)) {}
  AnalyticsParameter(std::string parameterName, std::string_view text)
      : name(std::move(parameterName)), value(std::string(text)) {}
  // Any integer, including enumerator values cast by the caller and booleans (1 or 0).
  template <std::integral T>
  AnalyticsParameter(std::string parameterName, T number)
      : name(std::move(parameterName)), value(static_cast<int64_t>(number)) {}

  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> params = {}) = 0;
  // Reports whether the service can be used. `done` runs on a worker thread, never on the
  // caller's: game code must hand the result to the main thread (MainThread::Post).
  virtual void CheckAndFixDependenciesAsync(std::function<void(bool available)> done) = 0;

  // The sink the game logs to: a RecordingAnalytics until one is installed.
  static Analytics& Current();
  // Installs `sink`; null restores a fresh default sink.
  static void SetCurrent(std::unique_ptr<Analytics> sink);
};

}  // namespace sc
