/*
 * Appends each analytics event to a file as one line of JSON and flushes it at once. Events are
 * formatted without the lock; the mutex then guards the stream and the failure flag, which logging
 * threads share with dependency checks. Both paths go through EnsureOpen, so a file that could not
 * be opened or written is tried again at the next event or check.
 */
#include "engine/services/JsonlAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/SqliteStore.h"

namespace sc {
namespace fs = std::filesystem;

JsonlAnalytics::JsonlAnalytics(fs::path path) : path_(std::move(path)) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
}

JsonlAnalytics::~JsonlAnalytics() {
  // Pending dependency checks read this object; they finish before any member goes.
  calls_.JoinAll();
}

fs::path JsonlAnalytics::DefaultPath() { return SqliteStore::DefaultFolder() / kFileName; }

bool JsonlAnalytics::EnsureOpen() {
  if (out_.is_open() && out_.good()) return true;
  // Closing a stream that is not open sets its fail bit, and a failed write leaves error bits too,
  // so the state is cleared before reopening.
  out_.close();
  out_.clear();
  // With an error code, create_directories does not throw when it fails; the open below then
  // reports the problem.
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
  if (out_.is_open()) {
    reportedFailure_ = false;
    return true;
  }
  if (!reportedFailure_) {
    Log::Error("Analytics file " + path_.string() + " cannot be opened for writing; " +
               "events are dropped until it can");
    reportedFailure_ = true;
  }
  return false;
}

void JsonlAnalytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> params) {
  // Ordered so every line reads time, name, parameters, and parameters keep the caller's order.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (auto& p : params) {
    if (auto* text = std::get_if<std::string>(&p.value)) {
      // A repeated parameter name keeps its first position but takes the last value.
      parameters[p.name] = std::move(*text);
    } else {
      parameters[p.name] = std::get<int64_t>(p.value);
    }
  }
  nlohmann::ordered_json line = {{"time", Time::realtimeSinceStartupAsDouble()},
                                 {"name", std::string(name)},
                                 {"parameters", std::move(parameters)}};
  // Text that is not valid UTF-8 is written with replacement characters rather than lost.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';

  std::lock_guard lock(mutex_);
  if (!EnsureOpen()) return;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing pushes buffered text out now, so a write error shows in the check below.
  out_.flush();
  if (!out_.good() && !reportedFailure_) {
    Log::Error("Analytics file " + path_.string() + " write failed; event \"" + std::string(name) +
               "\" dropped");
    reportedFailure_ = true;
  }
}

void JsonlAnalytics::CheckAndFixDependenciesAsync(std::function<void(bool available)> done) {
  calls_.Run([this, done = std::move(done)] {
    bool available;
    {
      // The lock ends with this block, before the callback runs, so `done` may log events without
      // deadlocking.
      std::lock_guard lock(mutex_);
      available = EnsureOpen();
    }
    if (done) done(available);
  });
}

}  // namespace sc
