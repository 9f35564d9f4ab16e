/*
 * Appends each link and buzz to a list and counts quits, so a caller can read back, in order, what
 * the facade passed on.
 */
#pragma once
// A platform backend that records links, quits and buzzes instead of acting on them.
#include <string>
#include <vector>

#include "engine/services/Platform.h"

namespace sc {

class RecordingPlatformBackend : public PlatformBackend {
 public:
  bool OpenURL(const std::string& url) override {
    openedURLs_.push_back(url);
    // Reports success, so Platform::OpenURL returns true for a link that passes its check.
    return true;
  }
  void Quit() override { ++quitCount_; }
  void Vibrate(float seconds, float strength) override {
    vibrations_.push_back({seconds, strength});
  }

  struct Vibration {
    float seconds;
    float strength;
  };
  // Refers to the live list, so later buzzes and Clear() change what the caller sees.
  const std::vector<Vibration>& vibrations() const { return vibrations_; }

  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  int quitCount() const { return quitCount_; }
  void Clear() {
    openedURLs_.clear();
    quitCount_ = 0;
    vibrations_.clear();
  }

 private:
  std::vector<std::string> openedURLs_;
  int quitCount_ = 0;
  std::vector<Vibration> vibrations_;
};

}  // namespace sc
