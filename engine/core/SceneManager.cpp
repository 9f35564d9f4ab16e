/*
 * Keeps the build list, the active, persistent and template scenes and a queue of pending loads in
 * one process-wide state. LoadSceneAsync only queues an operation; ProcessEndOfFrame works on the
 * front one, building its scene in one call and swapping it in during a later one. While a builder
 * runs, BuildInto puts its scene on a stack that creationScene reads. Activation destroys the old
 * scene's objects, wakes the new roots and then calls the listeners.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TimeState.h"

namespace sc {
namespace {

struct BuildEntry {
  std::string name;
  SceneBuilder builder;
};

struct SceneState {
  std::vector<BuildEntry> buildList;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> templates;
  std::deque<std::shared_ptr<AsyncOperation>> loads;
  // Not owned. The innermost scene being built is at the back.
  std::vector<Scene*> creationStack;
  std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners;
  int nextListener = 1;

  SceneState() { MakeDefaults(); }
  // Fills only the empty slots, so it can run again over existing scenes. It must not call
  // State(): on first use it runs inside that function's static initialisation. The template scene
  // is left out of MarkLive on purpose, as it never goes live.
  void MakeDefaults() {
    if (!active) {
      active = std::make_unique<Scene>("Untitled", -1);
      SceneManager::MarkLive(*active);
    }
    if (!persistent) {
      persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
      SceneManager::MarkLive(*persistent);
    }
    if (!templates) templates = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
  }
};

SceneState& State() {
  static SceneState* state = new SceneState;  // objects may outlive static destruction order
  return *state;
}

}  // namespace

// Gives SceneState a way to set live_, which is private and open only to Scene's friends.
void SceneManager::MarkLive(Scene& s) { s.live_ = true; }

int SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
  auto& list = State().buildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) {
      list[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  list.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(list.size() - 1);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().buildList.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  auto& list = State().buildList;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].name : std::string();
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
  auto& list = State().buildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene& SceneManager::GetActiveScene() { return *State().active; }
Scene& SceneManager::persistentScene() { return *State().persistent; }
Scene& SceneManager::templateScene() { return *State().templates; }

// Builds can nest, so the scene of the innermost BuildInto wins; outside any build it is the
// active scene.
Scene& SceneManager::creationScene() {
  auto& st = State();
  return st.creationStack.empty() ? *st.active : *st.creationStack.back();
}

void SceneManager::BuildInto(Scene& scene, const std::function<void()>& fn) {
  auto& stack = State().creationStack;
  stack.push_back(&scene);
  try {
    // The scene is popped whether fn returns or throws; a leftover entry would send later objects
    // into the wrong scene.
    fn();
  } catch (...) {
    stack.pop_back();
    throw;
  }
  stack.pop_back();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = GetBuildIndexByName(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the build list");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto& st = State();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(st.buildList.size())) {
    Log::Error("Scene index " + std::to_string(buildIndex) + " is not in the build list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = st.buildList[buildIndex].name;
  op->buildIndex_ = buildIndex;
  // ProcessEndOfFrame waits until frameCount has passed this value before it builds.
  op->requestedFrame_ = detail::Clock().frameCount;
  // The queue shares ownership with the caller, so dropping the returned pointer, as LoadScene
  // does, doesn't cancel the load.
  st.loads.push_back(op);
  return op;
}

void SceneManager::LoadScene(std::string_view name) { LoadSceneAsync(name); }

bool SceneManager::isLoading() { return !State().loads.empty(); }

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  auto& st = State();
  st.loadedListeners.emplace_back(st.nextListener, std::move(fn));
  // Ids start at 1 and only count up, and Reset leaves the counter alone, so a removed listener's
  // id isn't handed out again.
  return st.nextListener++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  auto& l = State().loadedListeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == id; }), l.end());
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (Transform* parent = obj->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '" +
                 obj->name() + "'");
    obj = parent->root()->gameObject();
  }
  std::vector<GameObject*> tree{obj};
  // Gathers the tree level by level. The loop goes by index because the vector grows, and may
  // reallocate, while it is walked.
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* t : tree[i]->transform()->children()) tree.push_back(t->gameObject());
  for (GameObject* go : tree) detail_lifecycle::MoveToScene(go, State().persistent.get());
}

void DontDestroyOnLoad(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj))
    SceneManager::DontDestroyOnLoad(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    SceneManager::DontDestroyOnLoad(c->gameObject());
}

// Advances at most one load by at most one stage per call. Requested while frameCount is 10, a
// scene is built at 11 at the earliest and activated at 12 at the earliest. Later requests wait
// until the front one is done, so holding back its activation holds them back too.
void SceneManager::ProcessEndOfFrame() {
  auto& st = State();
  if (st.loads.empty()) return;
  // A shared copy, so the operation outlives its removal from the queue further down.
  std::shared_ptr<AsyncOperation> op = st.loads.front();
  int frame = detail::Clock().frameCount;
  if (!op->scene_) {
    if (frame <= op->requestedFrame_) return;  // build on a later frame than the request
    // A new Scene starts with live_ false and stays so until activation.
    op->scene_ = std::make_unique<Scene>(op->sceneName_, op->buildIndex_);
    SceneBuilder& builder = st.buildList[op->buildIndex_].builder;
    try {
      if (builder) BuildInto(*op->scene_, [&] { builder(*op->scene_); });
    } catch (const std::exception& e) {
      Log::Error("Building scene '" + op->sceneName_ + "' failed: " + e.what());
    }
    op->progress_ = 0.9f;
    // Reused as the frame of the build, so activation can't happen in the same frame.
    op->requestedFrame_ = frame;
    return;
  }
  if (!op->allowSceneActivation_ || frame <= op->requestedFrame_) return;

  // Activation: the old scene goes, the new one wakes.
  std::unique_ptr<Scene> old = std::move(st.active);
  // The new scene takes the active slot before the old objects are destroyed: their hooks may
  // create objects, and creationScene dereferences this pointer.
  st.active = std::move(op->scene_);
  old->DestroyAllObjects();
  old.reset();
  Scene& scene = *st.active;
  scene.live_ = true;
  detail::Clock().levelLoadTime = detail::Clock().time;
  for (GameObject* root : scene.GetRootGameObjects())
    if (detail::IsAlive(root->id())) detail_lifecycle::Refresh(root);
  op->progress_ = 1.f;
  op->done_ = true;
  st.loads.pop_front();
  // Iterates over a copy, so a listener may add or remove listeners. One added now is first called
  // at the next activation; one removed now may still be called this time.
  auto listeners = st.loadedListeners;
  for (auto& [id, fn] : listeners) fn(scene);
}

// Pending loads are dropped along with scenes already built for them. The listeners stay
// registered, as does the build list.
void SceneManager::Reset() {
  auto& st = State();
  st.loads.clear();
  st.creationStack.clear();
  // Fresh scenes first, so hooks running during the teardown still have somewhere to create.
  std::unique_ptr<Scene> old[] = {std::move(st.active), std::move(st.persistent),
                                  std::move(st.templates)};
  st.MakeDefaults();
  // Each Scene destructor destroys its objects: active first, then persistent, then templates.
  // What hooks create meanwhile goes to the fresh active scene and isn't torn down here.
  for (auto& s : old) s.reset();
  st.MakeDefaults();
}

void SceneManager::ClearBuildList() { State().buildList.clear(); }

}  // namespace sc
