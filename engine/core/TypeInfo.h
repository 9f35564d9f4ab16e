#pragma once
// Run-time type records: factory name, parent, factory, reflected fields and methods.
// Built once per type by TypeOf<T>() (see Reflector.h) and never changed afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace sc {

namespace detail {
struct JsonValue;
class JsonLoadContext;
struct TypeInfoBuilder;
}  // namespace detail

class TypeInfo;

// Maps a source object of a copied tree to its copy, or returns null when the source lies
// outside the tree (the reference is then kept as it is).
using RefRemap = std::function<Object*(ObjectId source)>;

// What a loaded file must hold for a field, beyond the field's own kind (set by Reflector).
struct FieldRules {
  // Each object that loads the field's owner (an asset file, a struct value) names the field.
  bool required = false;
  // Bounds of the number, or of each number of a list; checked against the file's values.
  std::optional<double> min;
  std::optional<double> max;
};

// One reflected field. The low-level operations take a pointer to the field's owner: the
// declaring Object type (already cast from Object) or a plain reflected struct.
class FieldInfo {
 public:
  using CopyFn = std::function<void(void* dst, const void* src, const RefRemap& remap)>;
  // Writes a JSON value into the field; on failure records the error in the context and may
  // have changed the field partly (callers stage, see StageFn).
  using LoadFn =
      std::function<bool(void* owner, const detail::JsonValue& value, detail::JsonLoadContext&)>;
  // Loads into a copy of the field and returns the action that stores the copy, or an empty
  // function after an error. Lets a whole file be checked before anything changes.
  using StageFn = std::function<std::function<void()>(void* owner, const detail::JsonValue& value,
                                                      detail::JsonLoadContext&)>;

  FieldInfo(std::string name, std::string typeLabel, CopyFn copy, LoadFn load, StageFn stage)
      : name_(std::move(name)),
        typeLabel_(std::move(typeLabel)),
        copy_(std::move(copy)),
        load_(std::move(load)),
        stage_(std::move(stage)) {}

  const std::string& name() const { return name_; }
  // A short label for the inspector: "int", "float", "string", "Vector3", "Ref<Transform>",
  // "vector<int>", "map<string, float>", "enum", "Event"...
  const std::string& typeLabel() const { return typeLabel_; }
  // The Object type that declared the field; null for fields of plain structs.
  const TypeInfo* owner() const { return owner_; }
  const FieldRules& rules() const { return rules_; }

  // Copies this field between two objects of (a type derived from) owner().
  void Copy(Object& dst, const Object& src, const RefRemap& remap) const;

  void CopyRaw(void* dst, const void* src, const RefRemap& remap) const { copy_(dst, src, remap); }
  // Load and stage check rules() too (JsonAsset.cpp).
  bool LoadRaw(void* owner, const detail::JsonValue& v, detail::JsonLoadContext& ctx) const;
  std::function<void()> StageRaw(void* owner, const detail::JsonValue& v,
                                 detail::JsonLoadContext& ctx) const;

 private:
  friend struct detail::TypeInfoBuilder;
  std::string name_;
  std::string typeLabel_;
  CopyFn copy_;
  LoadFn load_;
  StageFn stage_;
  FieldRules rules_;
  const TypeInfo* owner_ = nullptr;
};

class TypeInfo {
 public:
  using Factory = std::unique_ptr<Object> (*)();
  // Object& -> pointer to the declaring type's subobject, as void*.
  using Caster = void* (*)(Object&);

  TypeInfo(std::string name, const TypeInfo* parent, Factory factory, Caster caster);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }
  const TypeInfo* parent() const { return parent_; }
  // True when this type is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;

  bool CanCreate() const { return factory_ != nullptr; }
  // A default-constructed object, or null (with a log line) for abstract types.
  std::unique_ptr<Object> Create() const;

  // Copies every reflected field of this type's chain, base class fields first. Both objects
  // must be of this type (or derived); otherwise nothing is copied and an error is logged.
  void CopyFields(Object& dst, const Object& src, const RefRemap& remap) const;

  // Searched in this type, then its parents.
  const MethodInfo* FindMethod(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;

  // Declared by this type itself (not its parents), in declaration order.
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }

  // The subobject of `obj` that this type's own fields live in. `obj` must be IsA this type.
  void* Cast(Object& obj) const { return caster_(obj); }

 private:
  friend struct detail::TypeInfoBuilder;
  std::string name_;
  const TypeInfo* parent_;
  Factory factory_;
  Caster caster_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<const TypeInfo*> chain_;  // root first, ending with this
};

// Every type registered so far (a type registers on first use of TypeOf<T>()).
class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  template <class T>
  static void Register();
  static std::vector<const TypeInfo*> All();
};

namespace detail {
// How Reflector and TypeOf fill in records; not for other code.
struct TypeInfoBuilder {
  static std::vector<FieldInfo>& Fields(TypeInfo& t) { return t.fields_; }
  static std::vector<MethodInfo>& Methods(TypeInfo& t) { return t.methods_; }
  static void SetOwner(FieldInfo& f, const TypeInfo* owner) { f.owner_ = owner; }
  static FieldRules& Rules(FieldInfo& f) { return f.rules_; }
  // Registers the finished record by name (logs an error on a clash) and links its chain.
  static void Finish(TypeInfo& t);
};
}  // namespace detail

}  // namespace sc
