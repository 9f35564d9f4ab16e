#pragma once
// An analytics sink that appends one JSON object per line to a file:
//   {"time": <Time::realtimeSinceStartup>, "name": "...", "parameters": {"level": 3, ...}}
// Each line is flushed as it is written, so a killed process keeps every event it logged.
// Thread-safe.
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/services/Analytics.h"
#include "engine/services/detail/BackgroundCalls.h"

namespace sc {

class JsonlAnalytics : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Appends to `path` (its folder is created if missing). A file that cannot be opened is
  // reported once and retried on each event.
  explicit JsonlAnalytics(std::filesystem::path path = DefaultPath());
  ~JsonlAnalytics() override;

  // analytics.jsonl beside the save file.
  static std::filesystem::path DefaultPath();

  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> params = {}) override;
  // Available when the file can be written.
  void CheckAndFixDependenciesAsync(std::function<void(bool available)> done) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  bool EnsureOpen();  // under mutex_

  std::filesystem::path path_;
  std::mutex mutex_;
  std::ofstream out_;
  bool reportedFailure_ = false;
  detail::BackgroundCalls calls_;
};

}  // namespace sc
