/*
 * Implements the runtime type descriptions: a name registry, parent-chain lookups and field
 * copying. TypeInfoBuilder::Finish completes a type by linking its fields to it, building its
 * root-first chain and registering its name; CopyFields, Copy and Find rely on that work. Types
 * are compared by address, so each TypeInfo has to stay where it was finished.
 */
#include "engine/core/Reflection.h"

#include <map>
#include <string>

#include "engine/core/Log.h"

namespace sc {

namespace {

// Allocated once and not freed, so lookups still work while static destructors run. std::less<>
// lets Find search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  static auto* registry = new std::map<std::string, const TypeInfo*, std::less<>>();
  return *registry;
}

}  // namespace

void FieldInfo::Copy(Object& dst, const Object& src, const RefRemap& remap) const {
  if (!owner_ || !dst.type().IsA(*owner_) || !src.type().IsA(*owner_)) {
    Log::Error("FieldInfo::Copy: field '" + name_ + "' does not belong to " + dst.type().name() +
               " and " + src.type().name());
    return;
  }
  // The const_cast is there only because Cast takes a mutable Object.
  copy_(owner_->Cast(dst), owner_->Cast(const_cast<Object&>(src)), remap);
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* parent, Factory factory, Caster caster)
    : name_(std::move(name)), parent_(parent), factory_(factory), caster_(caster) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

std::unique_ptr<Object> TypeInfo::Create() const {
  if (!factory_) {
    Log::Error("TypeInfo::Create: " + name_ +
               " cannot be created (abstract or no default "
               "constructor)");
    return nullptr;
  }
  return factory_();
}

// Checks both objects once, then copies level by level from the root down, base fields before
// derived ones. Fields that subclasses of this type add are not copied.
void TypeInfo::CopyFields(Object& dst, const Object& src, const RefRemap& remap) const {
  if (!dst.type().IsA(*this) || !src.type().IsA(*this)) {
    Log::Error("TypeInfo::CopyFields: cannot copy " + name_ + " fields from " + src.type().name() +
               " to " + dst.type().name());
    return;
  }
  Object& from = const_cast<Object&>(src);
  for (const TypeInfo* level : chain_) {
    if (level->fields_.empty()) continue;
    // Each level casts anew, since its fields expect a pointer to that level's own type.
    void* d = level->Cast(dst);
    const void* s = level->Cast(from);
    for (const FieldInfo& f : level->fields_) f.CopyRaw(d, s, remap);
  }
}

// Searches from the derived type upwards, so a method hides one of the same name in a base.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->parent_)
    for (const MethodInfo& m : t->methods_)
      if (m.name() == name) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->parent_)
    for (const FieldInfo& f : t->fields_)
      if (f.name() == name) return &f;
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, info] : Registry()) all.push_back(info);
  return all;
}

// The parent must be finished first, because its chain is copied here: with Object's chain
// [Object], a direct child gets [Object, child].
void detail::TypeInfoBuilder::Finish(TypeInfo& t) {
  for (FieldInfo& f : t.fields_) f.owner_ = &t;
  t.chain_.clear();
  if (t.parent_) t.chain_ = t.parent_->chain_;
  t.chain_.push_back(&t);
  // emplace leaves an existing entry alone, so the first type keeps the name. Finishing the same
  // type again logs nothing.
  auto [it, added] = Registry().emplace(t.name_, &t);
  if (!added && it->second != &t)
    Log::Error("TypeRegistry: two types are named '" + t.name_ +
               "'; lookups by name find the first one");
}

template <>
const TypeInfo& TypeOf<Object>() {
  // The root has no parent, which ends the upward walks, and no factory, so Create on it logs an
  // error and returns null.
  static TypeInfo* info = [] {
    auto* root = new TypeInfo(
        "Object", nullptr, nullptr, +[](Object& obj) -> void* { return &obj; });
    detail::TypeInfoBuilder::Finish(*root);
    return root;
  }();
  return *info;
}

}  // namespace sc
