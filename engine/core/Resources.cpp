/*
 * Keeps one process-wide table of template builders, built templates and loaded catalogue assets,
 * all keyed by path. A load looks in its cache first; only a miss runs the builder or reads the
 * JSON file, and only a success is cached, so a failed path is tried again on the next call.
 * Loading an asset also installs the resolver through which references in JSON come back into
 * these same two loaders.
 */
#include "engine/core/Resources.h"

#include <map>
#include <memory>

#include "engine/core/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace sc {
namespace {

struct ResourceState {
  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, TemplateBuilder, std::less<>> builders;
  std::map<std::string, Ref<GameObject>, std::less<>> templates;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
  std::filesystem::path catalogue = std::filesystem::path(SC_SOURCE_DIR) / "content" / "catalogue";
  bool resolverSet = false;
};

// Created on first call, so registration during static initialisation works, and never deleted, so
// static destruction at exit leaves it alone.
ResourceState& State() {
  static ResourceState* state = new ResourceState;
  return *state;
}

// References in catalogue files name templates or other assets by path.
Object* ResolveRef(std::string_view path, const TypeInfo& expected) {
  // Assets are tested first because every other expected type is looked up in a template: its
  // root, or the first matching component on that root.
  if (expected.IsA(TypeOf<Asset>())) return Resources::LoadAsset(path, expected);
  GameObject* root = Resources::LoadTemplate(path);
  if (!root) return nullptr;
  if (expected.IsA(TypeOf<GameObject>())) return root;
  for (auto& c : root->components())
    if (c->type().IsA(expected)) return c.get();
  return nullptr;
}

void EnsureResolver() {
  auto& st = State();
  if (st.resolverSet) return;
  JsonAsset::SetRefResolver(&ResolveRef);
  st.resolverSet = true;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
  auto& st = State();
  // Without this erase LoadTemplate would keep returning the tree of the replaced builder. It must
  // precede the move of path below.
  st.templates.erase(path);
  st.builders[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
  return State().builders.find(path) != State().builders.end();
}

TemplateBuilder Resources::TemplateBuilderAt(std::string_view path) {
  auto& builders = State().builders;
  auto it = builders.find(path);
  return it == builders.end() ? TemplateBuilder() : it->second;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
  auto& st = State();
  // A cached Ref whose object is gone yields null and falls through to a rebuild.
  if (auto it = st.templates.find(path); it != st.templates.end())
    if (GameObject* root = it->second.get()) return root;
  auto b = st.builders.find(path);
  if (b == st.builders.end()) {
    Log::Error("Resources: no template at '" + std::string(path) + "'");
    return nullptr;
  }
  GameObject* root = nullptr;
  try {
    SceneManager::BuildInto(SceneManager::templateScene(), [&] { root = b->second(); });
  } catch (const std::exception& e) {
    Log::Error("Resources: building template '" + std::string(path) + "' failed: " + e.what());
    return nullptr;
  }
  if (!root) {
    Log::Error("Resources: the builder of '" + std::string(path) + "' made no object");
    return nullptr;
  }
  st.templates[std::string(path)] = root;
  return root;
}

Asset* Resources::LoadAsset(std::string_view path, const TypeInfo& type) {
  auto& st = State();
  if (auto it = st.assets.find(path); it != st.assets.end()) {
    // A cached asset also serves requests for its base types.
    if (it->second->type().IsA(type)) return it->second.get();
    Log::Error("Resources: '" + std::string(path) + "' is a " + it->second->type().name() +
               ", not a " + type.name());
    return nullptr;
  }
  // The static_cast below relies on this check.
  if (!type.CanCreate() || !type.IsA(TypeOf<Asset>())) {
    Log::Error("Resources: '" + type.name() + "' is not a catalogue asset type");
    return nullptr;
  }
  EnsureResolver();
  // With the default folder, "fx/spark" becomes content/catalogue/fx/spark.json.
  std::filesystem::path file = st.catalogue / (std::string(path) + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::Error("Resources: no catalogue file " + file.string() + " for '" + std::string(path) +
               "'");
    return nullptr;
  }
  std::unique_ptr<Object> obj = type.Create();
  std::unique_ptr<Asset> asset(static_cast<Asset*>(obj.release()));
  asset->name(std::string(path));
  if (auto error = LoadJson(*asset, file)) {
    Log::Error("Resources: " + error->ToString());
    return nullptr;
  }
  Asset* raw = asset.get();
  // Stored before OnLoaded runs, so a load of the same path from that hook finds this asset.
  st.assets[std::string(path)] = std::move(asset);
  raw->OnLoaded();
  return raw;
}

std::filesystem::path Resources::catalogueFolder() { return State().catalogue; }
void Resources::catalogueFolder(std::filesystem::path folder) {
  State().catalogue = std::move(folder);
}

// Asset pointers handed out earlier dangle after this, since the map owns the assets.
void Resources::UnloadAll() {
  auto& st = State();
  for (auto& [path, root] : st.templates)
    if (GameObject* go = root.get()) DestroyImmediate(go);
  st.templates.clear();
  st.assets.clear();
}

}  // namespace sc
