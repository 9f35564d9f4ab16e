#pragma once
// The build list and scene changes.
//
// LoadSceneAsync builds the next scene during later frames (progress 0 up to 0.9 when it is
// built) and, once allowSceneActivation is true, activates it at the end of a frame: the old
// active scene's objects are destroyed (objects marked DontDestroyOnLoad survive), the new
// scene's objects wake, and timeSinceLevelLoad restarts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

class GameObject;
class Object;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void allowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int buildIndex_ = -1;
  float progress_ = 0;
  bool allowSceneActivation_ = true;
  bool done_ = false;
  int requestedFrame_ = 0;
  std::unique_ptr<Scene> scene_;
};

class SceneManager {
 public:
  // Registers a scene at the end of the build list (its index is its position). Registering a
  // name again replaces its builder and keeps its index.
  static int AddToBuild(std::string name, SceneBuilder builder);
  static int sceneCountInBuildSettings();
  static std::string GetSceneNameByBuildIndex(int index);
  static int GetBuildIndexByName(std::string_view name);  // -1 when absent

  static Scene& GetActiveScene();
  static Scene& persistentScene();
  static Scene& templateScene();

  // An unknown scene logs an error and returns null.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Replaces the active scene at the end of this frame.
  static void LoadScene(std::string_view name);
  static bool isLoading();

  // Called after each activation with the new active scene.
  static int AddSceneLoadedListener(std::function<void(Scene&)> fn);
  static void RemoveSceneLoadedListener(int id);

  // Keeps a root object (and its tree) across scene loads.
  static void DontDestroyOnLoad(GameObject* obj);

  // Where GameObject::Create puts new objects: the scene being built, else the active scene.
  static Scene& creationScene();

  // Engine internals.
  static void ProcessEndOfFrame();
  static void Reset();  // destroys every scene's objects; keeps the build list
  static void ClearBuildList();
  static void MarkLive(Scene& scene);

  // Runs fn with new objects going into `scene` (used by scene and template builders).
  static void BuildInto(Scene& scene, const std::function<void()>& fn);
};

void DontDestroyOnLoad(Object* obj);

}  // namespace sc
