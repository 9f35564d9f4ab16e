#pragma once
// Engine internals shared by the core's .cpp files (not a public header).
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"

namespace sc {

class EngineSystem;
class GameObject;
class Scene;

// Lifecycle transitions, used by GameObject, Behaviour, Scene and SceneManager.
struct detail_lifecycle {
  // Re-evaluates activeInHierarchy for obj's tree after its activeSelf, parent or scene changed.
  static void Refresh(GameObject* obj);
  static void SetHierarchyActive(GameObject* obj, bool parentActive);
  static void WakeComponent(Component* c);
  static void ActivateComponent(Component* c);
  static void DeactivateComponent(Component* c);
  static void DestroyObjectNow(GameObject* obj);
  static void DestroyComponentNow(Component* c);
  static void MoveToScene(GameObject* obj, Scene* scene);
};

namespace detail {

enum HookKind { kFixedHook = 0, kUpdateHook = 1, kLateHook = 2, kHookKinds = 3 };

struct EngineState {
  std::vector<Behaviour*> hooks[kHookKinds];
  bool hooksHaveHoles[kHookKinds] = {};
  std::vector<Ref<Behaviour>> pendingStarts;
  std::vector<ObjectId> destroyAtEndOfFrame;
  std::vector<std::pair<double, ObjectId>> timedDestroys;  // game time due, object
  std::vector<EngineSystem*> systems;
  double fixedAccumulator = 0;
  bool paused = false;
  bool systemsSorted = true;
  int systemPasses = 0;  // nesting depth of calls into the systems
};

EngineState& Engine();

void RegisterHooks(Behaviour* b);
void UnregisterHooks(Behaviour* b);
void QueueStart(Behaviour* b);

void ReportException(const Object* who, std::string_view hook, std::string_view what);

// Runs f(), logging an exception as "Exception in <Type>.<hook> on '<name>': <what>".
template <class F>
void Guarded(const Object* who, std::string_view hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportException(who, hook, e.what());
  } catch (...) {
    ReportException(who, hook, "unknown exception");
  }
}

}  // namespace detail
}  // namespace sc
