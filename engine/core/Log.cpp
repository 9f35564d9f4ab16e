/*
 * Sends each line to stderr and to the registered sinks under one mutex, which also guards the
 * error count, the sink list and the echo flag. LogCapture is built on top of this: it mutes the
 * echo, registers a sink that stores lines in its own state, and undoes both when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sc {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextSink = 1;
  int errors = 0;
  bool echo = true;
};

LogState& State() {
  static LogState* state = new LogState;  // outlives static destructors that may still log
  return *state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Held until the last sink returns, so sinks see lines in one order across threads. The mutex is
  // not recursive, so a sink that logs would block on it.
  std::lock_guard lock(s.mutex);
  if (level == LogLevel::Error) ++s.errors;
  // The explicit precision is needed because a string_view need not end in a null character.
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::errorCount() {
  std::lock_guard lock(State().mutex);
  return State().errors;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids count up from 1 and are not reused, so removing an id twice cannot hit a newer sink.
  int id = State().nextSink++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [&](auto& s) { return s.first == id; }),
              sinks.end());
}

bool Log::echo() {
  std::lock_guard lock(State().mutex);
  return State().echo;
}

void Log::echo(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State), oldEcho_(Log::echo()) {
  Log::echo(false);
  State* st = state_;
  // The sink captures the heap state, not the LogCapture. Locks nest log first, then capture; the
  // readers below take only the capture's lock, so the order cannot invert.
  sink_ = Log::AddSink([st](LogLevel level, std::string_view text) {
    std::lock_guard lock(st->mutex);
    st->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // Must come before the delete: removal waits for the log's lock, so no Write can still be using
  // the state afterwards.
  Log::RemoveSink(sink_);
  Log::echo(oldEcho_);
  delete state_;
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (auto& line : state_->lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  return int(std::count_if(state_->lines.begin(), state_->lines.end(),
                           [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace sc
