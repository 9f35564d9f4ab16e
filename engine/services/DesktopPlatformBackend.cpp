#include "engine/services/DesktopPlatformBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace sc {

std::vector<std::string> DesktopPlatformBackend::OpenCommand(const std::string& url) {
  // xdg-open takes no "--"; a leading '-' is refused before we get here instead.
  return {"xdg-open", url};
}

bool DesktopPlatformBackend::OpenURL(const std::string& url) {
  if (!Platform::IsOpenableURL(url)) {
    Log::Warning("Platform: refused to open \"" + detail::PrintableURL(url) + "\"");
    return false;
  }
  std::vector<std::string> command = OpenCommand(url);
  std::vector<char*> argv;
  for (auto& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning("Platform: cannot start xdg-open for \"" + url + "\": " + std::strerror(rc));
    return false;
  }
  // Reap the helper without blocking the frame; it usually exits as soon as the browser is up.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace sc
