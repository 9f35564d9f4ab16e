#pragma once
// A platform backend that records links and quits instead of acting on them.
#include <string>
#include <vector>

#include "engine/services/Platform.h"

namespace sc {

class RecordingPlatformBackend : public PlatformBackend {
 public:
  bool OpenURL(const std::string& url) override {
    openedURLs_.push_back(url);
    return true;
  }
  void Quit() override { ++quitCount_; }

  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  int quitCount() const { return quitCount_; }
  void Clear() {
    openedURLs_.clear();
    quitCount_ = 0;
  }

 private:
  std::vector<std::string> openedURLs_;
  int quitCount_ = 0;
};

}  // namespace sc
