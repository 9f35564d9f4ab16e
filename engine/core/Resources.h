#pragma once
// Resources by path.
//   Templates: object trees built on first use by a registered builder into the template
//   store (never live: their hooks don't run); Instantiate makes playing copies.
//   Catalogue assets: reflected Asset types whose fields load from
//   <catalogue folder>/<path>.json (default content/catalogue of the source tree).
// Loading an unknown path logs an error and returns null.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace sc {

using TemplateBuilder = std::function<GameObject*()>;

class Resources {
 public:
  // The builder creates and returns the template's root object.
  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  static bool HasTemplate(std::string_view path);
  // The builder registered at `path` (empty when none), to put back one replaced for a while.
  static TemplateBuilder TemplateBuilderAt(std::string_view path);
  static GameObject* LoadTemplate(std::string_view path);

  // Loads (once) the asset of type T from "<path>.json".
  template <class T>
  static T* LoadAsset(std::string_view path) {
    return dynamic_cast<T*>(LoadAsset(path, TypeOf<T>()));
  }
  static Asset* LoadAsset(std::string_view path, const TypeInfo& type);

  // GameObject -> template; a Component type -> that component of the template root;
  // an Asset type -> catalogue asset.
  template <class T>
  static T* Load(std::string_view path) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return LoadTemplate(path);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      GameObject* root = LoadTemplate(path);
      return root ? root->GetComponent<T>() : nullptr;
    } else {
      static_assert(std::is_base_of_v<Asset, T>, "Resources::Load of an unsupported type");
      return LoadAsset<T>(path);
    }
  }

  static std::filesystem::path catalogueFolder();
  static void catalogueFolder(std::filesystem::path folder);

  // Drops loaded templates and assets (they are rebuilt on next use). Builders stay.
  static void UnloadAll();
};

}  // namespace sc
