/*
 * Ties scene-loaded listeners to the running engine. Installing a hook registers its callback with
 * the scene manager and enters the hook in one shared watch list, which an engine reset walks to
 * uninstall them.
 */
#include "game/core/StartupHook.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneManager.h"

namespace sc {

// One engine system for all hooks: on Engine::Reset it uninstalls every installed hook.
class StartupHook::ResetWatch final : public EngineSystem {
 public:
  static ResetWatch& Get() {
    static ResetWatch* watch = [] {
      auto* w = new ResetWatch();  // lives as long as the engine's system list
      Engine::AddSystem(w);
      return w;
    }();
    return *watch;
  }
  void Add(StartupHook* hook) {
    // A hook stays listed after Uninstall, so installing it again must not enter it twice.
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
  }
  void Remove(StartupHook* hook) { std::erase(hooks_, hook); }
  void OnEngineReset() override {
    for (StartupHook* hook : hooks_) hook->Uninstall();
  }

 private:
  std::vector<StartupHook*> hooks_;
};

StartupHook::StartupHook(std::function<void(Scene&)> onSceneLoaded)
    : onSceneLoaded_(std::move(onSceneLoaded)) {}

StartupHook::~StartupHook() {
  // Uninstall stops the callback; Remove then drops the pointer, which a later reset would
  // otherwise follow to a destroyed hook.
  Uninstall();
  ResetWatch::Get().Remove(this);
}

void StartupHook::Install() {
  if (listener_) return;
  ResetWatch::Get().Add(this);
  listener_ = SceneManager::AddSceneLoadedListener(onSceneLoaded_);
}

void StartupHook::Uninstall() {
  if (!listener_) return;
  SceneManager::RemoveSceneLoadedListener(listener_);
  listener_ = 0;
}

}  // namespace sc
