#pragma once
// A named node of a scene: a Transform plus components. Created with GameObject::Create (into
// the scene being built or the active scene), owned by its scene, destroyed with Destroy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sc {

class Scene;

class GameObject final : public Object {
  SC_OBJECT(GameObject, Object)

  static GameObject* Create(std::string name = "GameObject");
  static GameObject* Create(std::string name, Transform* parent);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  // Tags must be defined (Tags::Define); an unknown tag is refused with an error line.
  void tag(std::string value);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void layer(int value);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the reflected method `method` on every component of this object that has it.
  // With requireReceiver, no receiver at all is logged as an error.
  void SendMessage(std::string_view method, const MessageArg& arg = {},
                   bool requireReceiver = true);

  // Searches live (active) objects of every loaded scene.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool destroyPending() const { return destroyPending_; }

  static void Reflect(Reflector<GameObject>& r);

 private:
  GameObject();
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend struct detail_lifecycle;
  friend struct CloneAccess;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  Component* Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

// ---- templates ----

namespace detail {

// Whether T declares its own SC_OBJECT, so that every object that is a T reports T's record or
// one descending from it. Component lookups then walk the record chain instead of paying for a
// dynamic_cast (which compares type names as strings across libraries); other types (plain
// interfaces) still take the dynamic_cast.
template <class T>
concept OwnTypeRecord = requires {
  &T::type;
}
&&std::is_same_v<decltype(&T::type), const TypeInfo& (T::*)() const>;

template <class T>
T* ComponentAs(Component* c) {
  if constexpr (OwnTypeRecord<T>) {
    const TypeInfo* want = &TypeOf<T>();
    for (const TypeInfo* t = &c->type(); t; t = t->parent())
      if (t == want) return static_cast<T*>(c);
    return nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  for (Transform* child : transform_->children())
    child->gameObject()->CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace sc
