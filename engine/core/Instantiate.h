#pragma once
// Copies of objects and templates.
//
// Instantiate builds the copy's tree, default-constructs every component by its factory, copies
// the reflected fields, and points every reference that pointed inside the original tree at
// the matching object of the copy (references to outside objects are kept). Fields that are
// not reflected start at their defaults. The copy's hooks (Awake, OnEnable) run once it is
// complete. The root's name gets "(Clone)" appended.
#include "engine/core/GameObject.h"

namespace sc {

struct InstantiateParams {
  Transform* parent = nullptr;
  const Vector3* position = nullptr;     // world
  const Quaternion* rotation = nullptr;  // world
  bool worldPositionStays = false;       // with a parent and no pose: keep the original's
                                         // local values (false) or its world pose (true)
};

GameObject* InstantiateObject(const GameObject& original, const InstantiateParams& params);

inline GameObject* Instantiate(const GameObject* original) {
  return original ? InstantiateObject(*original, {}) : nullptr;
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent,
                               bool instantiateInWorldSpace = false) {
  return original
             ? InstantiateObject(*original, {parent, nullptr, nullptr, instantiateInWorldSpace})
             : nullptr;
}
inline GameObject* Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
  return original ? InstantiateObject(*original, {parent, &position, &rotation, false}) : nullptr;
}

// Copies the component's whole object and returns the copy's matching component.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, const InstantiateParams& params = {}) {
  if (!original) return nullptr;
  const GameObject& src = *original->gameObject();
  GameObject* copy = InstantiateObject(src, params);
  if (!copy) return nullptr;
  auto& from = src.components();
  auto& to = copy->components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].get() == original) return dynamic_cast<T*>(to[i].get());
  return nullptr;
}
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
  return Instantiate(original, InstantiateParams{parent, &position, &rotation, false});
}

}  // namespace sc
