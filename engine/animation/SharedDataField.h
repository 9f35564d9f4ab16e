#pragma once
// Reflected fields that share immutable-or-versioned data (meshes, materials, controllers,
// clips) through std::shared_ptr: a copied component points at the same data as its template.
//
//   template <> struct FieldTraits<std::shared_ptr<const Mesh>>
//       : detail::SharedDataField<const Mesh> {};
//
// From JSON: null clears the pointer; an object builds new data when T is a reflected struct
// (fields by name, with the usual error positions); anything else is refused with a clear
// error and leaves the field as it was.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/FieldTraits.h"

namespace sc::detail {

template <class T>
struct SharedDataField {
  using Data = std::remove_const_t<T>;
  static constexpr bool kPlain = true;
  static std::string Label() { return "shared<" + std::string(Data::kLabel) + ">"; }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const RefRemap&) {
    dst = src;
  }
  static bool Load(std::shared_ptr<T>& out, const JsonValue& v, JsonLoadContext& ctx) {
    if (v.kind == JsonValue::Kind::Null) {
      out.reset();
      return true;
    }
    if constexpr (ReflectedStruct<Data>) {
      if (v.kind != JsonValue::Kind::Object) return FailKind(v, "an object or null", ctx);
      auto data = std::make_shared<Data>();
      if (!LoadStructFields(data.get(), StructFields<Data>(), v, ctx)) return false;
      out = std::move(data);
      return true;
    } else {
      return ctx.Fail(v.line, std::string(Data::kLabel) +
                                  " data is built in code and cannot be read from JSON (use null)");
    }
  }
};

}  // namespace sc::detail
