/*
 * Turns model paths into shared, read-only Model data and that data into scene objects. Load looks
 * in a process-wide cache first and on a miss goes through LoadFile to the glTF reader, storing
 * successes only. Instantiate then builds a fresh object tree from the node list, while meshes and
 * materials stay shared between the instances. Changing the folder or calling UnloadAll empties
 * the cache, yet models still held elsewhere live on through their shared pointers.
 */
#include "engine/assets/Model.h"

#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace sc {

namespace detail {
// GltfLoader.cpp: the one place that sees tinygltf.
ModelPtr ReadGlb(const std::filesystem::path& file, std::string* error);
}  // namespace detail

namespace {

struct ModelCache {
  std::filesystem::path folder = std::filesystem::path(SC_SOURCE_DIR) / "content" / "models";
  // std::less<> lets Load search with a string_view without building a std::string.
  std::map<std::string, ModelPtr, std::less<>> models;
};

ModelCache& Cache() {
  static ModelCache* cache = new ModelCache;
  return *cache;
}

}  // namespace

int Model::FindNode(std::string_view nodeName) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == nodeName) return static_cast<int>(i);
  return -1;
}

// Null entries are skipped; with duplicate names the first clip wins.
AnimationClipPtr Model::FindClip(std::string_view clipName) const {
  for (const AnimationClipPtr& c : clips)
    if (c && c->name == clipName) return c;
  return nullptr;
}

GameObject* Model::Instantiate(Transform* parent) const {
  GameObject* root = GameObject::Create(name, parent);
  // made[i] is the transform built for nodes[i], so node indices in the model translate directly
  // to scene objects.
  std::vector<Transform*> made(nodes.size(), nullptr);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    // A parent must have a lower index to exist already. Node 3 with parent 1 hangs under made[1];
    // with parent 5 or -1 it goes under the root.
    Transform* up = n.parent >= 0 && static_cast<size_t>(n.parent) < i
                        ? made[static_cast<size_t>(n.parent)]
                        : root->transform();
    GameObject* go = GameObject::Create(n.name, up);
    Transform* t = go->transform();
    t->localPosition(n.position);
    t->localRotation(n.rotation);
    t->localScale(n.scale);
    made[i] = t;
  }
  // A second pass, because a skin's joints may be nodes that come after the mesh node.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    if (n.mesh < 0 || static_cast<size_t>(n.mesh) >= meshes.size()) continue;
    const ModelMesh& m = meshes[static_cast<size_t>(n.mesh)];
    std::vector<MaterialPtr> mats;
    // A bad index still pushes null, keeping each material lined up with its sub-mesh.
    for (int k : m.materials)
      mats.push_back(k >= 0 && static_cast<size_t>(k) < materials.size()
                         ? materials[static_cast<size_t>(k)]
                         : nullptr);
    GameObject* go = made[i]->gameObject();
    const bool skinned =
        n.skin >= 0 && static_cast<size_t>(n.skin) < skins.size() && !m.mesh->boneWeights().empty();
    if (skinned) {
      auto* r = go->AddComponent<SkinnedMeshRenderer>();
      r->sharedMesh = m.mesh;
      r->bindPoseMesh = m.mesh;
      // Bone weights refer to joints by position, so an invalid joint leaves a null slot rather
      // than shifting the later ones.
      for (int j : skins[static_cast<size_t>(n.skin)].joints)
        r->bones.emplace_back(j >= 0 && static_cast<size_t>(j) < made.size()
                                  ? made[static_cast<size_t>(j)]
                                  : nullptr);
      r->sharedMaterials = std::move(mats);
    } else {
      go->AddComponent<MeshFilter>()->mesh = m.mesh;
      go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(mats);
    }
  }
  return root;
}

ModelPtr Models::Load(std::string_view path) {
  ModelCache& cache = Cache();
  if (auto it = cache.models.find(path); it != cache.models.end()) return it->second;
  std::string_view name = path;
  if (name.substr(0, 7) == "Models/") name.remove_prefix(7);
  const std::filesystem::path file = cache.folder / (std::string(name) + ".glb");
  std::string error;
  ModelPtr model = LoadFile(file, &error);
  if (!model) {
    Log::Error("Models: '" + std::string(path) + "': " + error);
    return nullptr;
  }
  cache.models.emplace(std::string(path), model);
  return model;
}

ModelPtr Models::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  ModelPtr model = detail::ReadGlb(file, &why);
  if (!model && error) *error = why;
  return model;
}

std::filesystem::path Models::folder() { return Cache().folder; }
// Cache keys don't include the folder, so old entries would otherwise hide the new folder's files.
void Models::folder(std::filesystem::path value) {
  Cache().folder = std::move(value);
  Cache().models.clear();
}
void Models::UnloadAll() { Cache().models.clear(); }

}  // namespace sc
