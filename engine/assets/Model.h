#pragma once
// A model loaded from a glTF 2.0 binary file (content/models/<name>.glb): its node tree with
// meshes, materials, skins (joints and bind poses) and animation clips with their events.
// Load with Models::Load("Models/<name>"); a model is read once and shared read-only, and
// Instantiate builds its node tree as scene objects.
//
// Space: glTF is right-handed; the engine is left-handed with the same +Y up and +Z forward.
// The loader mirrors X (positions, normals, rotations, matrices, keys) and swaps two corners of
// every triangle, so glTF's counter-clockwise front faces stay front faces here.
//
// Clip events: an animation's `extras` may hold
//   {"loop": true,
//    "events": [{"time": 0.2, "function": "FireEvent", "intParameter": 1}, ...]}
// `time` is in seconds from the clip's start; the argument is the one key present of
// "intParameter", "floatParameter" or "stringParameter" (none: no argument).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/SharedDataField.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sc {

class GameObject;
class Transform;

struct ModelNode {
  std::string name;
  int parent = -1;  // index into Model::nodes; -1: a top node
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
  int mesh = -1;  // index into Model::meshes
  int skin = -1;  // index into Model::skins (with a mesh: drawn skinned)
};

struct ModelMesh {
  MeshPtr mesh;                // one sub-mesh per glTF primitive
  std::vector<int> materials;  // per sub-mesh, an index into Model::materials (-1: default)
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;  // node indices, in the order the bone weights index them
  std::vector<Matrix4x4> inverseBindMatrices;
};

class Model {
 public:
  static constexpr const char* kLabel = "Model";

  std::string name;  // the file's stem
  std::filesystem::path file;
  std::vector<ModelNode> nodes;  // parents come before their children
  std::vector<ModelMesh> meshes;
  std::vector<MaterialPtr> materials;
  std::vector<ModelSkin> skins;
  std::vector<AnimationClipPtr> clips;

  // -1 / null when absent.
  int FindNode(std::string_view nodeName) const;
  AnimationClipPtr FindClip(std::string_view clipName) const;

  // Builds the node tree under `parent` (or at the top of the active scene): a root object
  // named after the model holding one object per node, with a MeshFilter and MeshRenderer on
  // rigid mesh nodes and a SkinnedMeshRenderer (its bones the joints' objects) on skinned
  // ones. Returns the root.
  GameObject* Instantiate(Transform* parent = nullptr) const;
};

using ModelPtr = std::shared_ptr<const Model>;

template <>
struct FieldTraits<std::shared_ptr<const Model>> : detail::SharedDataField<const Model> {};

class Models {
 public:
  // "Models/<name>" (or "<name>") -> <folder>/<name>.glb, read on first use and kept. A
  // missing or damaged file logs one error line naming the file and gives null (and again on
  // the next call: a failure is not cached).
  static ModelPtr Load(std::string_view path);
  // Reads a file without the cache; null with the reason (which names the file) in `error`.
  static ModelPtr LoadFile(const std::filesystem::path& file, std::string* error);

  // content/models of the source tree unless set.
  static std::filesystem::path folder();
  static void folder(std::filesystem::path value);
  static void UnloadAll();
};

}  // namespace sc
