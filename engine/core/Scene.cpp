/*
 * Keeps a scene's objects in an owning array where each object also stores its own slot, so taking
 * one out needs no search. Root queries scan that array for objects whose transform has no parent.
 * Teardown destroys whole trees until the array is empty, and MoveToScene hands ownership from one
 * scene's array to another's.
 */
#include "engine/core/Scene.h"

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"

namespace sc {

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() { DestroyAllObjects(); }

int Scene::rootCount() const {
  int n = 0;
  for (auto& o : objects_)
    if (!o->transform()->parent()) ++n;
  return n;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  GetRootGameObjects(roots);
  return roots;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  out.clear();
  for (auto& o : objects_)
    if (!o->transform()->parent()) out.push_back(o.get());
}

void Scene::Add(std::unique_ptr<GameObject> obj) {
  obj->scene_ = this;
  obj->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::Remove(GameObject* obj) {
  size_t i = obj->sceneIndex_;
  // The slot is checked against the pointer, so an object owned by another scene yields null.
  if (i >= objects_.size() || objects_[i].get() != obj) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(objects_[i]);
  // Fills the gap with the last object: removing B from [A, B, C, D] leaves [A, D, C] with D's
  // slot now 1.
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  return owned;
}

void Scene::DestroyAllObjects() {
  while (!objects_.empty()) {
    // Destroy whole trees from their roots; hooks may create or destroy further objects.
    GameObject* root = objects_.back().get();
    while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
    detail_lifecycle::DestroyObjectNow(root);
  }
}

void detail_lifecycle::MoveToScene(GameObject* obj, Scene* scene) {
  if (obj->scene_ == scene) return;
  std::unique_ptr<GameObject> owned = obj->scene_->Remove(obj);
  scene->Add(std::move(owned));
}

}  // namespace sc
