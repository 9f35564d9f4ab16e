#pragma once
// The desktop backend: links open in the user's default handler through xdg-open.
#include <string>
#include <vector>

#include "engine/services/Platform.h"

namespace sc {

class DesktopPlatformBackend : public PlatformBackend {
 public:
  // Starts xdg-open with the link as its one argument, straight through posix_spawnp (never a
  // shell, so quotes, ';' or '$(...)' in a link are just characters). Refuses links that
  // Platform::IsOpenableURL rejects. Does not wait for the handler.
  bool OpenURL(const std::string& url) override;

  // The argument vector OpenURL starts: {"xdg-open", url}.
  static std::vector<std::string> OpenCommand(const std::string& url);
};

}  // namespace sc
