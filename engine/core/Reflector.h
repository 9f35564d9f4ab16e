#pragma once
// Declaring reflected types:
//
//   class Effects : public Behaviour {
//     SC_OBJECT(Effects, Behaviour)
//     static void Reflect(Reflector<Effects>& r) {
//       r.Field("owner", &Effects::owner).Required().Field("depth", &Effects::depth).Min(0);
//       r.Method("OnStrike", &Effects::OnStrike);
//     }
//     ...
//   };
//
// Required() and Min()/Max() mark the field just declared: a file that loads the type must
// name it, and its numbers must lie in the bounds (see FieldRules).
//
// TypeOf<T>() builds T's record on first use (main thread only). Reflect is optional and
// lists only T's own fields: the parents' fields come from their own records.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

// First thing in the class body; leaves the access at public.
#define SC_OBJECT(Type, Base)                                                  \
 public:                                                                       \
  using Super = Base;                                                          \
  static constexpr std::string_view kTypeName = #Type;                         \
  const ::sc::TypeInfo& type() const override { return ::sc::TypeOf<Type>(); } \
                                                                               \
 public:

namespace sc {

namespace detail {

template <class T, class M>
FieldInfo MakeField(std::string_view name, M T::*member) {
  using Traits = FieldTraits<M>;
  return FieldInfo(
      std::string(name), Traits::Label(),
      [member](void* dst, const void* src, const RefRemap& remap) {
        Traits::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, remap);
      },
      [member](void* owner, const JsonValue& v, JsonLoadContext& ctx) {
        return Traits::Load(static_cast<T*>(owner)->*member, v, ctx);
      },
      [member](void* owner, const JsonValue& v, JsonLoadContext& ctx) -> std::function<void()> {
        T* target = static_cast<T*>(owner);
        auto staged = std::make_shared<M>(target->*member);
        if (!Traits::Load(*staged, v, ctx)) return {};
        return [target, member, staged] { target->*member = std::move(*staged); };
      });
}

// Fields that take Min()/Max(): numbers and lists of numbers.
template <class M>
struct Ranged : std::bool_constant<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>> {};
template <class X>
struct Ranged<std::vector<X>> : Ranged<X> {};
template <class M>
concept RangedField = Ranged<M>::value;

}  // namespace detail

template <class T>
class Reflector {
 public:
  // What Field() returns: rules for the field just declared, then the rest of the chain.
  template <class M>
  class Declared {
   public:
    Declared(Reflector& r, size_t index) : r_(r), index_(index) {}

    Declared& Required() {
      Rules().required = true;
      return *this;
    }
    Declared& Min(double min) requires detail::RangedField<M> {
      Rules().min = min;
      return *this;
    }
    Declared& Max(double max) requires detail::RangedField<M> {
      Rules().max = max;
      return *this;
    }

    template <class M2, class C>
    Declared<M2> Field(std::string_view name, M2 C::*member) {
      return r_.Field(name, member);
    }
    template <class Fn>
    Reflector& Method(std::string_view name, Fn fn) {
      return r_.Method(name, fn);
    }

   private:
    FieldRules& Rules() { return detail::TypeInfoBuilder::Rules(r_.fields_[index_]); }
    Reflector& r_;
    size_t index_;
  };

  // `methods` is null for plain structs, which have fields only.
  Reflector(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods)
      : fields_(fields), methods_(methods) {}

  // C is T or one of its bases (a base's member may be listed again under another name).
  template <class M, class C>
  Declared<M> Field(std::string_view name, M C::*member) {
    static_assert(!std::is_function_v<M>, "Field() takes a data member; use Method()");
    static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
    fields_.push_back(detail::MakeField<T, M>(name, static_cast<M T::*>(member)));
    return Declared<M>(*this, fields_.size() - 1);
  }

  template <class Fn>
  Reflector& Method(std::string_view name, Fn fn) {
    static_assert(std::is_base_of_v<Object, T>, "only Object types have reflected methods");
    static_assert(std::is_member_function_pointer_v<Fn>, "Method() takes a member function");
    methods_->push_back(detail::MakeMethod<T>(name, fn));
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
  std::vector<MethodInfo>* methods_;
};

namespace detail {

template <class T>
concept HasOwnReflect = requires(Reflector<T>& r) {
  T::Reflect(r);
};

template <class S>
const std::vector<FieldInfo>& StructFields() {
  static const std::vector<FieldInfo>* fields = [] {
    auto* list = new std::vector<FieldInfo>();
    Reflector<S> r(*list, nullptr);
    S::Reflect(r);
    return list;
  }();
  return *fields;
}

template <class T>
TypeInfo* BuildTypeInfo() {
  // Component lookups trust the record chain (GameObject.h): it must follow the real bases.
  static_assert(std::is_base_of_v<typename T::Super, T>, "SC_OBJECT names a base T lacks");
  TypeInfo::Factory factory = nullptr;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    factory = +[]() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  TypeInfo::Caster caster = +[](Object& obj) -> void* { return static_cast<T*>(&obj); };
  return new TypeInfo(std::string(T::kTypeName), &TypeOf<typename T::Super>(), factory, caster);
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static_assert(std::is_base_of_v<Object, T>, "TypeOf<T> needs an Object type");
  // Set before Reflect runs, so a Reflect that mentions T again gets the record being built.
  static TypeInfo* info = nullptr;
  if (info) return *info;
  info = detail::BuildTypeInfo<T>();
  if constexpr (detail::HasOwnReflect<T>) {
    Reflector<T> r(detail::TypeInfoBuilder::Fields(*info),
                   &detail::TypeInfoBuilder::Methods(*info));
    T::Reflect(r);
  }
  detail::TypeInfoBuilder::Finish(*info);
  return *info;
}

// The root of every chain: "Object", no fields, no factory.
template <>
const TypeInfo& TypeOf<Object>();

template <class T>
void TypeRegistry::Register() {
  TypeOf<T>();
}

}  // namespace sc
