#pragma once
// Engine objects and weak references.
//
// Every GameObject, Component and catalogue asset has a slot in one object table (index +
// generation). A Ref<T> holds the slot and a cached pointer; it reads as null as soon as its
// target is destroyed, so "if (button)" is the test for "the button still exists".
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sc {

class TypeInfo;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

namespace detail {
// The table's generations, one per slot; a slot's generation changes when its object dies.
extern std::vector<uint32_t> g_slotGenerations;
inline bool IsAlive(ObjectId id) {
  return id.generation != 0 && id.index < g_slotGenerations.size() &&
         g_slotGenerations[id.index] == id.generation;
}
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // The reflected type (factory name, fields, methods). Declared by SC_OBJECT in each class.
  virtual const TypeInfo& type() const = 0;

  virtual const std::string& name() const { return name_; }
  virtual void name(std::string value) { name_ = std::move(value); }

  // The live object in a slot, or null.
  static Object* Resolve(ObjectId id);

 protected:
  // Ends the object's slot: every Ref to it reads null from now on. Called by the engine
  // just before the object is deleted; safe to call twice.
  void ReleaseSlot();

 private:
  ObjectId id_;
  std::string name_;
};

// Destroy at the end of the frame (or after `delay` seconds of game time). Accepts a
// GameObject, a Component or an asset. Null is ignored.
void Destroy(Object* obj, float delay = 0.f);
// Destroy at once (also removes a component's hooks immediately).
void DestroyImmediate(Object* obj);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) id_ = static_cast<const Object*>(p)->id();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return detail::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  ObjectId id() const { return id_; }
  void reset() { *this = Ref(); }

  // Downcast with a type check; null when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  // Used by reflection to remap a copied reference without knowing T.
  void Reset(T* p) { *this = Ref(p); }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace sc
