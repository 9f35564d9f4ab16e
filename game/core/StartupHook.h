#pragma once
// A scene-loaded listener that the game installs once per run, before the first scene (the ad
// networks' and the sound manager's start-up). It belongs to the engine it was installed on:
// Engine::Reset takes it out again, so a fresh engine (each test) starts without the game's
// hooks until they are installed for it.
#include <functional>

namespace sc {

class Scene;

class StartupHook {
 public:
  explicit StartupHook(std::function<void(Scene&)> onSceneLoaded);
  ~StartupHook();
  StartupHook(const StartupHook&) = delete;
  StartupHook& operator=(const StartupHook&) = delete;

  // Main thread. Starts listening for scene loads; does nothing while installed.
  void Install();
  bool installed() const { return listener_ != 0; }

 private:
  class ResetWatch;
  friend class ResetWatch;
  void Uninstall();

  std::function<void(Scene&)> onSceneLoaded_;
  int listener_ = 0;
};

}  // namespace sc
