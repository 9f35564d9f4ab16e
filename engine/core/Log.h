#pragma once
// The engine's log: single lines at three levels. Lines go to stderr (unless muted) and to
// every registered sink; tests capture them with LogCapture. Safe to call from any thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Error lines written since start-up (the headless runner reports it).
  static int errorCount();

  // Sinks run under the log's lock: they must not log themselves.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Whether lines are echoed to stderr (on by default).
  static bool echo();
  static void echo(bool on);
};

// Records every line written while it is alive; echo is switched off meanwhile.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  struct State;
  State* state_;
  int sink_;
  bool oldEcho_;
};

}  // namespace sc
