#pragma once
// A scene owns its objects. Besides the scenes of the build list there are two special ones:
// the template store (objects kept outside play, never live) and the persistent scene that
// holds objects marked DontDestroyOnLoad.
#include <memory>
#include <string>
#include <vector>

namespace sc {

class GameObject;

class Scene {
 public:
  enum class Kind { Regular, Persistent, Templates };

  Scene(std::string name, int buildIndex, Kind kind = Kind::Regular);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Kind kind() const { return kind_; }
  // Objects of a live scene run their hooks; a scene being loaded becomes live on activation,
  // the template store never does.
  bool isLive() const { return live_; }
  bool isLoaded() const { return true; }
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  // The same into `out` (cleared first), which keeps its room between calls.
  void GetRootGameObjects(std::vector<GameObject*>& out) const;
  size_t objectCount() const { return objects_.size(); }
  GameObject* objectAt(size_t i) const { return objects_[i].get(); }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend struct detail_lifecycle;
  void Add(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> Remove(GameObject* obj);
  void DestroyAllObjects();

  std::string name_;
  int buildIndex_;
  Kind kind_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace sc
