/*
 * Copies an object tree in two passes: CloneNode first builds the nodes and components while
 * recording which copy stands for which original id, then the recorded pairs have their reflected
 * fields copied with references remapped through that table. The copy stays inactive under a
 * temporary holder until its pose and parent are set.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineState.h"
#include "engine/core/SceneManager.h"

namespace sc {

struct CloneAccess {
  static void SetActiveSelfQuietly(GameObject* go, bool v) { go->activeSelf_ = v; }
  static void CopyEnabled(Behaviour* dst, const Behaviour* src) { dst->enabled_ = src->enabled_; }
  static Component* Attach(GameObject* go, std::unique_ptr<Component> c) {
    return go->Attach(std::move(c));
  }
};

namespace {

// A source component and its copy, kept until the second pass. Copying fields during the tree walk
// would miss references to nodes not yet built.
struct Pair {
  const Component* src;
  Component* dst;
};

GameObject* CloneNode(const GameObject& src, Transform* parent,
                      std::unordered_map<uint64_t, Object*>& map, std::vector<Pair>& pairs) {
  // Packs both halves of an id into one key: index 3 with generation 2 gives 0x0000000300000002.
  auto key = [](ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; };
  GameObject* go = GameObject::Create(src.name(), parent);
  go->tag(src.tag());
  go->layer(src.layer());
  Transform* st = src.transform();
  Transform* dt = go->transform();
  dt->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
  dt->localScale(st->localScale());
  map[key(src.id())] = go;
  map[key(st->id())] = dt;
  for (auto& c : src.components()) {
    // GameObject::Create has already made the copy's Transform, and its values were set above.
    if (c.get() == st) continue;
    const TypeInfo& type = c->type();
    if (!type.CanCreate()) {
      Log::Error("Instantiate: component '" + type.name() + "' of '" + src.name() +
                 "' has no factory and is left out of the copy");
      continue;
    }
    std::unique_ptr<Object> obj = type.Create();
    auto* comp = static_cast<Component*>(obj.release());
    if (auto* b = dynamic_cast<Behaviour*>(comp))
      CloneAccess::CopyEnabled(b, static_cast<const Behaviour*>(c.get()));
    CloneAccess::Attach(go, std::unique_ptr<Component>(comp));
    map[key(c->id())] = comp;
    pairs.push_back({c.get(), comp});
  }
  // Children get their own active flag here; the top node's flag is left to InstantiateObject.
  for (Transform* child : st->children()) {
    GameObject* copy = CloneNode(*child->gameObject(), dt, map, pairs);
    CloneAccess::SetActiveSelfQuietly(copy, child->gameObject()->activeSelf());
  }
  return go;
}

}  // namespace

GameObject* InstantiateObject(const GameObject& original, const InstantiateParams& params) {
  std::unordered_map<uint64_t, Object*> map;
  std::vector<Pair> pairs;
  // The copy is assembled under an inactive root so no hook runs before it is complete.
  GameObject* holder = GameObject::Create("(instantiating)", params.parent);
  CloneAccess::SetActiveSelfQuietly(holder, false);
  detail_lifecycle::Refresh(holder);
  GameObject* root = CloneNode(original, holder->transform(), map, pairs);
  // Null means the id lies outside the copied tree.
  RefRemap remap = [&](ObjectId id) -> Object* {
    auto it = map.find((uint64_t(id.index) << 32) | id.generation);
    return it == map.end() ? nullptr : it->second;
  };
  for (const Pair& p : pairs) p.src->type().CopyFields(*p.dst, *p.src, remap);

  root->name(original.name() + "(Clone)");
  // The root must be inactive itself before it leaves the inactive holder, or an active new parent
  // would make it live too early.
  CloneAccess::SetActiveSelfQuietly(root, false);
  Transform* t = root->transform();
  const Transform* ot = original.transform();
  t->SetParent(params.parent, false);
  if (!params.parent || params.worldPositionStays)
    t->SetPositionAndRotation(ot->position(), ot->rotation());
  // An explicit position or rotation overrides its half of the pose independently.
  if (params.position) t->position(*params.position);
  if (params.rotation) t->rotation(*params.rotation);
  // The root has been moved out by now, so it does not go down with the holder.
  DestroyImmediate(holder);
  // Hooks run now: the root takes the original's active flag.
  root->SetActive(original.activeSelf());
  return root;
}

}  // namespace sc
