/*
 * Drives each frame and keeps the lists it walks: behaviours per hook kind, pending Starts, queued
 * destroys and engine systems, all in one shared EngineState. Hooks run user code that can change
 * these lists mid-walk, so the loops go by index, removals during a walk leave null holes, and the
 * holes are squeezed out afterwards. A behaviour registers when it becomes live, but gets
 * per-frame hooks only once its Start has been run. Tick fixes the order of the phases, and Reset
 * empties the shared state but keeps the systems.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimeState.h"

namespace sc {

// Behaviour's hook slots are private; this is the engine's way in.
struct HookAccess {
  static int& Slot(Behaviour* b, int kind) { return b->hookSlot_[kind]; }
  static bool& StartPending(Behaviour* b) { return b->startPending_; }
  static bool& Started(Behaviour* b) { return b->started_; }
};

namespace detail {

EngineState& Engine() {
  // Allocated once and never deleted, so objects torn down during program exit can still
  // unregister their hooks.
  static EngineState* state = new EngineState;
  return *state;
}

void ReportException(const Object* who, std::string_view hook, std::string_view what) {
  std::string line = "Exception in ";
  if (who) {
    line += who->type().name();
    line += '.';
  }
  line += hook;
  if (who) line += " on '" + who->name() + "'";
  line += ": ";
  line += what;
  Log::Error(line);
}

namespace {
// Indexed by HookKind, so the order must match that enum.
constexpr uint32_t kHookBits[kHookKinds] = {Behaviour::kFixedUpdate, Behaviour::kUpdate,
                                            Behaviour::kLateUpdate};
}

}  // namespace detail

void detail::RegisterHooks(Behaviour* b) {
  auto& st = Engine();
  for (int k = 0; k < kHookKinds; ++k) {
    if (!(b->hooks() & kHookBits[k])) continue;
    int& slot = HookAccess::Slot(b, k);
    // A slot of 0 or more means the behaviour is already in this list; adding it again would call
    // its hook twice a pass.
    if (slot >= 0) continue;
    slot = static_cast<int>(st.hooks[k].size());
    st.hooks[k].push_back(b);
  }
}

void detail::UnregisterHooks(Behaviour* b) {
  auto& st = Engine();
  for (int k = 0; k < kHookKinds; ++k) {
    int& slot = HookAccess::Slot(b, k);
    if (slot < 0) continue;
    // Leaves a hole instead of erasing: a pass may be walking this list, and the other behaviours'
    // stored slots must stay valid.
    st.hooks[k][static_cast<size_t>(slot)] = nullptr;
    st.hooksHaveHoles[k] = true;
    slot = -1;
  }
}

void detail::QueueStart(Behaviour* b) {
  // A behaviour disabled and enabled again before its Start is queued only once.
  if (HookAccess::StartPending(b)) return;
  HookAccess::StartPending(b) = true;
  Engine().pendingStarts.emplace_back(b);
}

namespace {

using detail::Clock;

// Closes the holes in order and rewrites the slots of the behaviours kept: [A, null, C] becomes
// [A, C], and C's slot goes from 2 to 1. It must not run while the same list is being walked.
void Compact(int kind) {
  auto& st = detail::Engine();
  if (!st.hooksHaveHoles[kind]) return;
  auto& list = st.hooks[kind];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[out] = list[i];
    HookAccess::Slot(list[out], kind) = static_cast<int>(out);
    ++out;
  }
  list.resize(out);
  st.hooksHaveHoles[kind] = false;
}

// Tick calls this before the fixed steps and again before Update, so a behaviour created in a
// fixed step starts before its first Update.
void RunStarts() {
  auto& st = detail::Engine();
  // Starts may create objects whose own Starts then run in the same pass.
  for (size_t i = 0; i < st.pendingStarts.size(); ++i) {
    Behaviour* b = st.pendingStarts[i].get();
    if (!b) continue;
    HookAccess::StartPending(b) = false;
    // One that is disabled by now is dropped from the queue with its pending flag cleared;
    // EngineActivate queues it again when it is next enabled.
    if (HookAccess::Started(b) || !b->isActiveAndEnabled()) continue;
    // Set before the call, so a Start that throws is not repeated and the per-frame hooks still
    // follow.
    HookAccess::Started(b) = true;
    detail::Guarded(b, "Start", [&] { b->Start(); });
  }
  st.pendingStarts.clear();
}

template <class Call>
void RunHooks(int kind, const char* hookName, Call call) {
  auto& st = detail::Engine();
  auto& list = st.hooks[kind];
  // Behaviours registered during the pass wait for the next one.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Null is a behaviour unregistered since the last compaction. One not yet started is skipped,
    // such as a behaviour created in an earlier fixed step of this frame.
    if (!b || !HookAccess::Started(b)) continue;
    try {
      call(b);
    } catch (const std::exception& e) {
      detail::ReportException(b, hookName, e.what());
    } catch (...) {
      detail::ReportException(b, hookName, "unknown exception");
    }
  }
  Compact(kind);
}

void SortSystems() {
  auto& st = detail::Engine();
  if (st.systemsSorted || st.systemPasses > 0) return;  // never reorder under a running pass
  // Systems of equal order keep the order they were added in. The comparison needs no null check,
  // since holes exist only while a pass is running.
  std::stable_sort(st.systems.begin(), st.systems.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
  st.systemsSorted = true;
}

template <class F>
void ForSystems(F&& f) {
  auto& st = detail::Engine();
  SortSystems();
  // Systems may be added or removed while called: removal leaves a hole (compacted after the
  // outermost pass), additions wait for the next pass. No copy: this runs several times a frame.
  ++st.systemPasses;
  const size_t n = st.systems.size();
  for (size_t i = 0; i < n; ++i) {
    EngineSystem* s = st.systems[i];
    if (!s) continue;
    try {
      f(s);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in an engine system: ") + e.what());
    }
  }
  if (--st.systemPasses == 0)
    st.systems.erase(std::remove(st.systems.begin(), st.systems.end(), nullptr), st.systems.end());
}

void ProcessDestroys() {
  auto& st = detail::Engine();
  double now = Clock().time;
  if (!st.timedDestroys.empty()) {
    // Entries still in the future move to the front, and due ones follow in the order they were
    // queued. At time 3, entries for 5, 2 and 3 leave 5 waiting and destroy 2, then 3.
    auto due = std::stable_partition(st.timedDestroys.begin(), st.timedDestroys.end(),
                                     [&](auto& e) { return e.first > now; });
    for (auto it = due; it != st.timedDestroys.end(); ++it)
      st.destroyAtEndOfFrame.push_back(it->second);
    st.timedDestroys.erase(due, st.timedDestroys.end());
  }
  // OnDestroy hooks may queue further destroys; those run in this pass too.
  for (size_t i = 0; i < st.destroyAtEndOfFrame.size(); ++i)
    if (Object* obj = Object::Resolve(st.destroyAtEndOfFrame[i])) DestroyImmediate(obj);
  st.destroyAtEndOfFrame.clear();
}

}  // namespace

void Engine::Tick(double realSeconds) {
  auto& st = detail::Engine();
  auto& clock = Clock();
  if (realSeconds < 0) realSeconds = 0;
  if (clock.frameCount == 0) MainThread::BindToCurrentThread();

  // 1. clocks
  clock.frameCount++;
  clock.realtime += realSeconds;
  clock.unscaledTime += realSeconds;
  clock.unscaledDeltaTime = static_cast<float>(realSeconds);
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s frame
  // advances game time by 0.2 s, while the unscaled clocks take the full 0.5 s.
  double scaled = std::min(realSeconds, double(clock.maximumDeltaTime)) * clock.timeScale;
  clock.deltaTime = static_cast<float>(scaled);
  clock.time += scaled;
  ForSystems([](EngineSystem* s) { s->BeginFrame(); });

  // 2. fixed steps
  RunStarts();
  st.fixedAccumulator += scaled;
  const double step = clock.fixedDeltaTime;
  // The remainder carries over to later frames. With a 0.02 s step and 1/60 s of game time a
  // frame, the first frame runs no step, and the second reaches 0.0333, runs one and keeps 0.0133.
  // The small tolerance lets a sum that rounding left just short still count as a step.
  while (st.fixedAccumulator >= step - 1e-9) {
    st.fixedAccumulator -= step;
    clock.fixedTime += step;
    clock.inFixedStep = true;
    RunHooks(detail::kFixedHook, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
    ForSystems([&](EngineSystem* s) { s->PhysicsStep(static_cast<float>(step)); });
    detail::Routines().ResumeFixed();
    clock.inFixedStep = false;
  }
  // The tolerance can leave the remainder a hair below zero.
  if (st.fixedAccumulator < 0) st.fixedAccumulator = 0;

  // 3. frame hooks
  RunStarts();
  RunHooks(detail::kUpdateHook, "Update", [](Behaviour* b) { b->Update(); });
  detail::Routines().ResumeFrame();
  ForSystems([](EngineSystem* s) { s->Animate(); });
  RunHooks(detail::kLateHook, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
  ForSystems([](EngineSystem* s) { s->AfterLateUpdate(); });

  // 4. dispatcher
  MainThread::Drain();

  // 5. destroys, scene activation
  ProcessDestroys();
  SceneManager::ProcessEndOfFrame();
  ForSystems([](EngineSystem* s) { s->EndFrame(); });
}

void Engine::Run(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Engine::AddSystem(EngineSystem* system) {
  auto& st = detail::Engine();
  if (std::find(st.systems.begin(), st.systems.end(), system) != st.systems.end()) return;
  st.systems.push_back(system);
  st.systemsSorted = false;
}

void Engine::RemoveSystem(EngineSystem* system) {
  auto& st = detail::Engine();
  // During a pass the entry is only nulled, so the indexes of the running loops stay valid;
  // ForSystems erases it when the outermost pass ends.
  if (st.systemPasses > 0)
    std::replace(st.systems.begin(), st.systems.end(), system, static_cast<EngineSystem*>(nullptr));
  else
    st.systems.erase(std::remove(st.systems.begin(), st.systems.end(), system), st.systems.end());
}

namespace {
void ForEachLiveBehaviour(Scene& scene, const std::function<void(Behaviour*)>& f) {
  // Collected before any call, because a hook may add or destroy objects and upset the walk over
  // the scene. The Refs let behaviours destroyed by an earlier call be skipped.
  std::vector<Ref<Behaviour>> live;
  for (size_t i = 0; i < scene.objectCount(); ++i)
    for (auto& c : scene.objectAt(i)->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
        live.emplace_back(b);
  for (auto& r : live)
    if (Behaviour* b = r.get()) f(b);
}
}  // namespace

void Engine::Pause(bool paused) {
  auto& st = detail::Engine();
  if (st.paused == paused) return;
  // Stored before the hooks run, so a hook that calls Pause with the same value returns at once.
  st.paused = paused;
  auto call = [&](Behaviour* b) {
    detail::Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  };
  ForEachLiveBehaviour(SceneManager::GetActiveScene(), call);
  ForEachLiveBehaviour(SceneManager::persistentScene(), call);
  ForSystems([&](EngineSystem* s) { s->OnApplicationPause(paused); });
}

bool Engine::paused() { return detail::Engine().paused; }

void Engine::Shutdown() {
  ForSystems([](EngineSystem* s) { s->OnApplicationQuit(); });
  SceneManager::Reset();
}

void Engine::Reset() {
  auto& st = detail::Engine();
  // Scenes go first, while the rest of the engine still works for the hooks their teardown runs.
  // The clears below then drop whatever those hooks started, posted or queued.
  SceneManager::Reset();
  Resources::UnloadAll();
  detail::Routines().Clear();
  MainThread::Clear();
  for (auto& list : st.hooks) list.clear();
  for (bool& h : st.hooksHaveHoles) h = false;
  st.pendingStarts.clear();
  st.destroyAtEndOfFrame.clear();
  st.timedDestroys.clear();
  st.fixedAccumulator = 0;
  st.paused = false;
  auto& clock = Clock();
  float fixedDt = 0.02f;
  // Every clock field returns to its default, time scale included; the fixed step is then set to
  // 0.02 s explicitly.
  clock = detail::TimeState{};
  clock.fixedDeltaTime = fixedDt;
  MainThread::BindToCurrentThread();
  ForSystems([](EngineSystem* s) { s->OnEngineReset(); });
}

// Counts filled hook slots: a behaviour using both Update and LateUpdate adds two, and one that
// uses no per-frame hook adds none.
size_t Engine::liveBehaviourCount() {
  auto& st = detail::Engine();
  size_t n = 0;
  for (auto& list : st.hooks)
    for (Behaviour* b : list)
      if (b) ++n;
  return n;
}

}  // namespace sc
