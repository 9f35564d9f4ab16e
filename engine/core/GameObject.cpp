/*
 * Builds, activates and tears down scene objects and their components. Creation and SetActive go
 * through detail_lifecycle::Refresh, which works out whether an object is effectively active and
 * passes a change down through its components and children. Hooks run in the middle of these walks
 * and may destroy or move objects, so SendMessage and the activation walk go by index and check
 * the ObjectId again after a hook. Destroy only queues an id, while DestroyImmediate acts at once;
 * for an object that means disable hooks, then destroy hooks, then memory.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineState.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace sc {

GameObject::GameObject() = default;

GameObject::~GameObject() {
  // Components go first, newest first, each with its slot released before its memory.
  while (!components_.empty()) {
    components_.back()->ReleaseSlot();
    components_.pop_back();
  }
  ReleaseSlot();
}

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject);
  GameObject* obj = owned.get();
  obj->name(std::move(name));
  Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::creationScene();
  scene.Add(std::move(owned));
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = obj;
  obj->transform_ = transform.get();
  obj->components_.push_back(std::move(transform));
  obj->transform_->awoken_ = true;
  if (parent) obj->transform_->AttachTo(parent);
  // Refresh reads the scene, the transform and the parent, so it must come after all three are
  // set.
  detail_lifecycle::Refresh(obj);
  return obj;
}

void GameObject::tag(std::string value) {
  if (!Tags::IsDefined(value)) {
    Log::Error("Tag '" + value + "' is not defined (object '" + name() + "')");
    return;
  }
  tag_ = std::move(value);
}

void GameObject::layer(int value) { layer_ = std::clamp(value, 0, 31); }

void GameObject::SetActive(bool value) {
  // An object under destruction keeps its flag, so a hook run by DestroyObjectNow cannot switch it
  // back on.
  if (activeSelf_ == value || destroying_) return;
  activeSelf_ = value;
  detail_lifecycle::Refresh(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // A Transform is refused because Create has already given the object its own. The IsA test is
  // also what makes the static_cast below valid.
  if (!type.CanCreate() || !type.IsA(TypeOf<Component>()) || type.IsA(TypeOf<Transform>())) {
    Log::Error("AddComponent: '" + std::string(type.name()) +
               "' is not a component that can be created");
    return nullptr;
  }
  std::unique_ptr<Object> obj = type.Create();
  return Attach(std::unique_ptr<Component>(static_cast<Component*>(obj.release())));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // On an inactive object no hook runs yet; SetHierarchyActive wakes and activates the component
  // once the object becomes active.
  if (activeInHierarchy_) {
    detail_lifecycle::WakeComponent(c);
    detail_lifecycle::ActivateComponent(c);
  }
  return c;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg, bool requireReceiver) {
  if (!activeInHierarchy_) return;
  bool received = false;
  // Index loop: a receiver may add components.
  // A receiver may destroy this object at once: stop there.
  ObjectId self = id();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    const MethodInfo* m = c->type().FindMethod(method);
    if (!m) continue;
    received = true;
    detail::Guarded(c, method, [&] { m->Invoke(*c, arg); });
    if (!detail::IsAlive(self)) return;
  }
  if (!received && requireReceiver)
    Log::Error("SendMessage " + std::string(method) + " has no receiver on '" + name() + "'");
}

namespace {
// pred returns true to stop the search. The active scene is walked before the persistent one, so
// on equal names its object wins. Inactive objects and those queued by Destroy are passed over.
template <class Pred>
void ForEachLiveObject(Pred&& pred) {
  for (Scene* s : {&SceneManager::GetActiveScene(), &SceneManager::persistentScene()}) {
    for (size_t i = 0; i < s->objectCount(); ++i) {
      GameObject* go = s->objectAt(i);
      if (go->activeInHierarchy() && !go->destroyPending() && pred(go)) return;
    }
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachLiveObject(
      [&](GameObject* go) { return go->name() == name ? (found = go, true) : false; });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachLiveObject(
      [&](GameObject* go) { return go->CompareTag(tag) ? (found = go, true) : false; });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachLiveObject([&](GameObject* go) {
    if (go->CompareTag(tag)) out.push_back(go);
    return false;
  });
  return out;
}

void GameObject::Reflect(Reflector<GameObject>& r) {
  r.Method("SetActive", &GameObject::SetActive);
}

// ---- Component ----

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

void Component::name(std::string value) {
  if (gameObject_) gameObject_->name(std::move(value));
}

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::SendMessage(std::string_view method, const MessageArg& arg,
                            bool requireReceiver) const {
  if (gameObject_) gameObject_->SendMessage(method, arg, requireReceiver);
}

// ---- lifecycle ----

void detail_lifecycle::Refresh(GameObject* obj) {
  Transform* parent = obj->transform_->parent();
  SetHierarchyActive(obj, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void detail_lifecycle::SetHierarchyActive(GameObject* obj, bool parentActive) {
  // The object's own flag is not enough: with activeSelf_ true under an inactive parent the result
  // is still false.
  bool active =
      obj->activeSelf_ && parentActive && obj->scene_ && obj->scene_->isLive() && !obj->destroying_;
  // Children depend on this object only through this result, so with no change the whole subtree
  // can be left alone.
  if (active == obj->activeInHierarchy_) return;
  obj->activeInHierarchy_ = active;
  ObjectId self = obj->id();
  // Hooks may add, remove or destroy components and children: walk by index and re-check.
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (active) {
      WakeComponent(c);
      // If the wake hook hid the object, a nested call has already handled that change, so this
      // walk must stop instead of activating the component.
      if (!detail::IsAlive(self) || obj->activeInHierarchy_ != active) return;
      ActivateComponent(c);
    } else {
      DeactivateComponent(c);
      if (auto* b = dynamic_cast<Behaviour*>(c)) detail::Routines().StopAll(b->id());
    }
    if (!detail::IsAlive(self) || obj->activeInHierarchy_ != active) return;
  }
  // The children as they are now, on one stack shared by every level of the walk (so that
  // showing and hiding pooled objects allocates nothing once it has grown). Indices, not
  // iterators: deeper levels push onto the same stack.
  static std::vector<Ref<GameObject>> stack;
  // Starting from an empty stack, three children take slots 0 to 2. If the first has two of its
  // own, they take 3 and 4, and its call cuts the stack back to 3 entries before the second child
  // is read.
  const size_t base = stack.size();
  for (Transform* t : obj->transform_->children()) stack.emplace_back(t->gameObject());
  const size_t end = stack.size();
  for (size_t i = base; i < end; ++i) {
    // This breaks rather than returns because the stack must still be cut back to base.
    if (!detail::IsAlive(self)) break;
    // A child that a hook moved elsewhere is skipped, and the flag is read afresh because a hook
    // may have changed it.
    if (GameObject* go = stack[i].get())
      if (go->transform_->parent() == obj->transform_)
        SetHierarchyActive(go, obj->activeInHierarchy_);
  }
  stack.resize(base);
}

void detail_lifecycle::WakeComponent(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Set before the hook, so a nested activation cannot wake the component twice.
  c->awoken_ = true;
  c->EngineAwake();
}

void detail_lifecycle::ActivateComponent(Component* c) {
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
  c->EngineActivate();
}

void detail_lifecycle::DeactivateComponent(Component* c) { c->EngineDeactivate(); }

void detail_lifecycle::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  GameObject* go = c->gameObject_;
  DeactivateComponent(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) detail::Routines().StopAll(b->id());
  // Set before EngineDestroy, so a destroy hook that destroys the same component again returns at
  // the first test. A component that was never woken gets no destroy hook.
  c->destroyed_ = true;
  if (c->awoken_) c->EngineDestroy();
  c->ReleaseSlot();
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void detail_lifecycle::DestroyObjectNow(GameObject* obj) {
  if (obj->destroying_) return;
  // Detach from the parent first so the parent's children list never shows a dying child.
  if (obj->transform_->parent()) obj->transform_->AttachTo(nullptr);
  // If A has children B and C, and D is under B, the list is A, B, C, D. Hooks run in that order
  // and memory is released in reverse, so a child goes before its parent.
  std::vector<GameObject*> tree;  // parents before children
  tree.push_back(obj);
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* t : tree[i]->transform_->children()) tree.push_back(t->gameObject());
  // The whole tree is marked before the hooks below run, so SetActive or DestroyImmediate called
  // from a hook on one of its objects does nothing.
  for (GameObject* go : tree) go->destroying_ = true;
  // OnDisable for the whole tree, then OnDestroy, then memory.
  for (GameObject* go : tree) {
    if (!go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      DeactivateComponent(c);
      if (auto* b = dynamic_cast<Behaviour*>(c)) detail::Routines().StopAll(b->id());
    }
  }
  for (GameObject* go : tree) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) detail::Guarded(c, "OnDestroy", [&] { c->EngineDestroy(); });
    }
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = *it;
    go->ReleaseSlot();
    // owned keeps the object alive until the end of this iteration, so the links below can still
    // be cleared.
    std::unique_ptr<GameObject> owned = go->scene_->Remove(go);
    // Break hierarchy links so the destructor of a parent never walks a freed child.
    go->transform_->children_.clear();
    go->transform_->parent_ = nullptr;
  }
}

// ---- Destroy ----

void Destroy(Object* obj, float delay) {
  if (!obj) return;
  auto& st = detail::Engine();
  if (delay > 0) {
    // At time 10 with a delay of 2.5 the entry is due at 12.5. destroyPending_ stays unset, so
    // Find can still return the object meanwhile.
    st.timedDestroys.emplace_back(Time::timeAsDouble() + delay, obj->id());
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) go->destroyPending_ = true;
  // Ids are queued instead of pointers, since the object may be gone before the queue is
  // processed.
  st.destroyAtEndOfFrame.push_back(obj->id());
}

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  // Transform must be tested before Component, because it is one and would otherwise be destroyed
  // like any other.
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    detail_lifecycle::DestroyObjectNow(go);
  } else if (auto* t = dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroying the Transform of '" + t->name() +
               "' is not allowed; destroy its object");
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    detail_lifecycle::DestroyComponentNow(c);
  } else {
    Log::Error("Catalogue assets live for the whole run; use Resources::UnloadAll");
  }
}

}  // namespace sc
