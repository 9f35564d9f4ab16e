#pragma once
// A virtual X server of the test process's own. Xvfb picks a free display number itself
// (-displayfd), so any number of test processes can each have one at the same time without
// racing for a number, and it is stopped when the object goes or the process dies.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sc::test {

class XvfbServer {
 public:
  // Starts Xvfb with `serverArgs` (such as {"-screen", "0", "1280x720x24"}), its output going
  // to `log`. Waits until it accepts clients; ok() tells whether it does.
  XvfbServer(const std::vector<std::string>& serverArgs, const std::filesystem::path& log);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return !display_.empty(); }

  struct Run {
    int code = -1;       // the exit code, -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
  };
  // Runs `program arguments` on this server with the software rasteriser, its output going to
  // `log`. Under AddressSanitizer the child's leak check is off: the X, D-Bus and Mesa
  // libraries leave a few allocations behind when the GL driver is unloaded at exit, in code
  // that is not ours (the app's own code is leak-checked through app_tests).
  Run RunProgram(const std::string& program, const std::string& arguments,
                 const std::filesystem::path& log) const;
  // The DISPLAY value (":N") clients connect with.
  const std::string& display() const { return display_; }
  // Why the server could not be started.
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// The whole of a text file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace sc::test
