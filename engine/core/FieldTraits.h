/*
 * Gives reflection one uniform way to copy a field and to load it from JSON, chosen at compile
 * time from the field's type. Containers and structs hand the work to the traits of what they
 * hold, so a map of vectors of Ref ends at the Ref rules. kPlain travels the other way: when the
 * innermost type is plain a container copies by assignment, otherwise it walks its elements so
 * that RefRemap reaches the references. Container loaders build their result aside, so a bad
 * element leaves the field as it was.
 */
#pragma once
// How each kind of reflected field is copied and read from JSON. A kind that is not listed
// here does not compile as a reflected field.
//
//   bool, integers, float, double, std::string, enums (JSON: integer, or name with EnumNames),
//   vector-like structs with x,y[,z[,w]] and colours with r,g,b,a (JSON: array or object),
//   Ref<U> (JSON: path string or null), std::vector<X>, std::map<std::string, X>,
//   plain structs with `static void Reflect(Reflector<S>&)` (JSON: object), Event<...>.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/JsonValue.h"
#include "engine/core/TypeInfo.h"

namespace sc {

template <class T>
class Reflector;
template <class T>
const TypeInfo& TypeOf();

// Names for an enum in JSON and messages:
//   template <> struct EnumNames<Shape> {
//     static constexpr std::pair<Shape, const char*> values[] = {{Shape::Car, "Car"}, ...};
//   };
template <class E>
struct EnumNames;

// A specialization supplies kPlain, Label, Copy and Load. Load returns false on failure. kPlain
// promises that assignment is a correct copy, so a type that may hold a reference must set it to
// false.
template <class M>
struct FieldTraits;

namespace detail {

template <class S>
const std::vector<FieldInfo>& StructFields();

template <class S>
concept ReflectedStruct =
    !std::is_base_of_v<Object, S> && std::is_class_v<S> && requires(Reflector<S> & r) {
  S::Reflect(r);
};

// x and y must be floating point, so a struct with integer x and y does not count as a vector and
// needs its own Reflect.
template <class M>
concept HasXY = requires(M& m) {
  requires std::is_floating_point_v<std::remove_cvref_t<decltype(m.x)>>;
  requires std::is_floating_point_v<std::remove_cvref_t<decltype(m.y)>>;
};
template <class M>
concept HasZ = requires(M& m) {
  m.z;
};
template <class M>
concept HasW = requires(M& m) {
  m.w;
};
template <class M>
concept HasRGBA = requires(M& m) {
  requires std::is_floating_point_v<std::remove_cvref_t<decltype(m.r)>>;
  m.g;
  m.b;
  m.a;
};
// A struct with x and y that also has Reflect is treated as a reflected struct. Without this
// exclusion two partial specializations of FieldTraits would match it and the choice would be
// ambiguous.
template <class M>
concept VectorLike =
    !ReflectedStruct<M> && !std::is_base_of_v<Object, M> && (HasXY<M> || HasRGBA<M>);

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

void CopyPersistentListeners(EventBase& dst, const EventBase& src, const RefRemap& remap);
bool LoadPersistentListeners(EventBase& out, const JsonValue& value, JsonLoadContext& ctx);
// The struct arrives as an untyped pointer, so fields must be the list made for exactly that
// struct type; the compiler cannot check it.
bool LoadStructFields(void* out, const std::vector<FieldInfo>& fields, const JsonValue& value,
                      JsonLoadContext& ctx);
bool FailKind(const JsonValue& value, const char* expected, JsonLoadContext& ctx);

// A JSON number as F. A value F cannot hold (1e300 for a float) would load as infinity and
// poison every sum it enters, so it is an error like an out-of-range integer.
template <class F>
bool LoadFloat(F& out, const JsonValue& v, JsonLoadContext& ctx) {
  if (!v.IsNumber()) return FailKind(v, "a number", ctx);
  const F value = static_cast<F>(v.AsDouble());
  if (!std::isfinite(value))
    return ctx.Fail(v.line, std::string("value out of range for ") +
                                (std::is_same_v<F, float> ? "float" : "double"));
  out = value;
  return true;
}

// Copy that assigns (no references inside).
template <class M>
struct PlainCopy {
  static constexpr bool kPlain = true;
  static void Copy(M& dst, const M& src, const RefRemap&) { dst = src; }
};

}  // namespace detail

template <>
struct FieldTraits<bool> : detail::PlainCopy<bool> {
  static std::string Label() { return "bool"; }
  // Only a JSON boolean is accepted; the numbers 0 and 1 are refused.
  static bool Load(bool& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    if (v.kind != detail::JsonValue::Kind::Bool) return detail::FailKind(v, "a boolean", ctx);
    out = v.boolean;
    return true;
  }
};

template <class M>
requires(std::is_integral_v<M> && !std::is_same_v<M, bool>) struct FieldTraits<M>
    : detail::PlainCopy<M> {
  static std::string Label() {
    if constexpr (std::is_same_v<M, int>) return "int";
    return std::is_signed_v<M> ? "int" + std::to_string(8 * sizeof(M))
                               : "uint" + std::to_string(8 * sizeof(M));
  }
  static bool Load(M& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    using K = detail::JsonValue::Kind;
    using L = std::numeric_limits<M>;
    if (v.kind == K::Integer) {
      // cmp_less and cmp_greater compare by mathematical value whatever the signedness. For uint8
      // the range is 0 to 255, so -1 and 300 both fail; a plain comparison could turn -1 into a
      // huge unsigned number.
      if (std::cmp_less(v.integer, L::min()) || std::cmp_greater(v.integer, L::max()))
        return ctx.Fail(v.line, "value out of range for " + Label());
      out = static_cast<M>(v.integer);
      return true;
    }
    if (v.kind == K::Unsigned) {
      if (std::cmp_greater(v.unsignedInteger, L::max()))
        return ctx.Fail(v.line, "value out of range for " + Label());
      out = static_cast<M>(v.unsignedInteger);
      return true;
    }
    // A Float value still loads when it is whole: 3.0 gives 3, while 2.5 falls through to the
    // error below.
    if (v.kind == K::Float && std::floor(v.number) == v.number) {
      if (v.number < static_cast<double>(L::min()) || v.number > static_cast<double>(L::max()))
        return ctx.Fail(v.line, "value out of range for " + Label());
      out = static_cast<M>(v.number);
      return true;
    }
    return detail::FailKind(v, "an integer", ctx);
  }
};

template <class M>
requires std::is_floating_point_v<M>
struct FieldTraits<M> : detail::PlainCopy<M> {
  static std::string Label() { return std::is_same_v<M, float> ? "float" : "double"; }
  static bool Load(M& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    return detail::LoadFloat(out, v, ctx);
  }
};

template <>
struct FieldTraits<std::string> : detail::PlainCopy<std::string> {
  static std::string Label() { return "string"; }
  static bool Load(std::string& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    if (v.kind != detail::JsonValue::Kind::String) return detail::FailKind(v, "a string", ctx);
    out = v.text;
    return true;
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> : detail::PlainCopy<E> {
  static std::string Label() { return "enum"; }
  static bool Load(E& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    using K = detail::JsonValue::Kind;
    using U = std::underlying_type_t<E>;
    // A string for an enum without EnumNames skips this block and ends at the error that asks for
    // an integer.
    if (v.kind == K::String && detail::NamedEnum<E>) {
      if (auto e = detail::EnumFromName<E>(v.text)) {
        out = *e;
        return true;
      }
      std::string names;
      if constexpr (detail::NamedEnum<E>) {
        for (const auto& [value, text] : EnumNames<E>::values)
          names += std::string(names.empty() ? "" : ", ") + text;
      }
      return ctx.Fail(v.line,
                      "unknown enum value '" + v.text + "' (expected one of: " + names + ")");
    }
    // The integer is loaded through the underlying type, which limits its range, but it is not
    // compared with the enumerators: a value without a name is accepted.
    U raw{};
    if (v.IsNumber() && FieldTraits<U>::Load(raw, v, ctx)) {
      out = static_cast<E>(raw);
      return true;
    }
    // The underlying loader may already have reported a range error or a fraction; returning here
    // avoids a second report.
    if (ctx.error()) return false;
    return detail::FailKind(v, detail::NamedEnum<E> ? "an enum name or integer" : "an integer",
                            ctx);
  }
};

template <class M>
requires detail::VectorLike<M>
struct FieldTraits<M> : detail::PlainCopy<M> {
  // x and y win over r, g, b, a: a type that has both sets is loaded as a vector.
  static constexpr bool kColor = detail::HasRGBA<M> && !detail::HasXY<M>;
  static constexpr bool kEuler = requires { M::Euler(0.f, 0.f, 0.f); };
  static constexpr int kSize = kColor ? 4 : detail::HasW<M> ? 4 : detail::HasZ<M> ? 3 : 2;

  static std::string Label() {
    if constexpr (kColor) return "Color";
    if constexpr (kEuler) return "Quaternion";
    return "Vector" + std::to_string(kSize);
  }
  static const char* Name(int i) {
    static constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
    static constexpr const char* kRgba[] = {"r", "g", "b", "a"};
    return kColor ? kRgba[i] : kXyzw[i];
  }
  // Returns a reference, so LoadFloat writes straight into the component. Each size has its own
  // branch because a type with two components has no z to compile. The index must be below kSize:
  // the last component answers for larger ones.
  static auto& At(M& m, int i) {
    if constexpr (kColor) {
      return i == 0 ? m.r : i == 1 ? m.g : i == 2 ? m.b : m.a;
    } else if constexpr (kSize == 4) {
      return i == 0 ? m.x : i == 1 ? m.y : i == 2 ? m.z : m.w;
    } else if constexpr (kSize == 3) {
      return i == 0 ? m.x : i == 1 ? m.y : m.z;
    } else {
      return i == 0 ? m.x : m.y;
    }
  }

  // An array of all components or an object naming some of them; a quaternion also takes an
  // array of three Euler angles in degrees.
  static bool Load(M& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    using K = detail::JsonValue::Kind;
    // Work starts from the current value, so an object may name only some components: {"y": 5}
    // loaded over (1, 2, 3) gives (1, 5, 3). A failure part way leaves out unchanged.
    M value = out;
    if (v.kind == K::Array) {
      const int n = static_cast<int>(v.items.size());
      for (const auto& item : v.items)
        if (!item.IsNumber()) return detail::FailKind(item, "a number", ctx);
      // The length decides the meaning: [0, 90, 0] is read as angles, while four numbers are taken
      // as x, y, z, w just as they are. This must come before the size test, which would reject
      // three numbers.
      if constexpr (kEuler) {
        if (n == 3) {
          float angles[3];
          for (int i = 0; i < 3; ++i)
            if (!detail::LoadFloat(angles[i], v.items[i], ctx)) return false;
          out = M::Euler(angles[0], angles[1], angles[2]);
          return true;
        }
      }
      if (n != kSize)
        return ctx.Fail(v.line, "expected " + std::to_string(kSize) + " numbers for " + Label() +
                                    ", got " + std::to_string(n));
      for (int i = 0; i < n; ++i)
        if (!detail::LoadFloat(At(value, i), v.items[i], ctx)) return false;
      out = value;
      return true;
    }
    if (v.kind == K::Object) {
      for (const auto& m : v.members) {
        // i ends at kSize when no component has this name. The scope opens before that test, so it
        // covers the unknown-field error too.
        int i = 0;
        while (i < kSize && m.key != Name(i)) ++i;
        detail::JsonLoadContext::Scope scope(ctx, m.key);
        if (i == kSize) return ctx.Fail(m.keyLine, "unknown field");
        if (!detail::LoadFloat(At(value, i), m.value, ctx)) return false;
      }
      out = value;
      return true;
    }
    return detail::FailKind(v, "an array or an object", ctx);
  }
};

template <class U>
struct FieldTraits<Ref<U>> {
  static constexpr bool kPlain = false;
  static std::string Label() {
    if constexpr (std::is_same_v<U, Object>)
      return "Ref<Object>";
    else
      return "Ref<" + std::string(U::kTypeName) + ">";
  }
  static void Copy(Ref<U>& dst, const Ref<U>& src, const RefRemap& remap) {
    // A reference that remap does not map is copied as it is and goes on pointing at the same
    // object as src. If the mapped object is not a U, dynamic_cast yields null and dst is reset
    // with that.
    if (remap && src.id()) {
      if (Object* mapped = remap(src.id())) {
        dst.Reset(dynamic_cast<U*>(mapped));
        return;
      }
    }
    dst = src;
  }
  static bool Load(Ref<U>& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    if (v.kind == detail::JsonValue::Kind::Null) {
      out.reset();
      return true;
    }
    if (v.kind != detail::JsonValue::Kind::String)
      return detail::FailKind(v, "a reference path (string) or null", ctx);
    Object* found = detail::ResolveJsonRef(v, TypeOf<U>(), ctx);
    if (!found) return false;
    U* typed = dynamic_cast<U*>(found);
    if (!typed) return ctx.Fail(v.line, "'" + v.text + "' is not a " + TypeOf<U>().name());
    out = Ref<U>(typed);
    return true;
  }
};

template <class X>
struct FieldTraits<std::vector<X>> {
  using Item = FieldTraits<X>;
  static constexpr bool kPlain = Item::kPlain;
  static std::string Label() { return "vector<" + Item::Label() + ">"; }
  static void Copy(std::vector<X>& dst, const std::vector<X>& src, const RefRemap& remap) {
    if constexpr (kPlain) {
      dst = src;
    } else {
      // Elements are rebuilt from default values, so the old elements' unreflected fields do not
      // leak into the copy. dst and src must be different vectors, since clear would empty both.
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) Item::Copy(dst[i], src[i], remap);
    }
  }
  static bool Load(std::vector<X>& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    if (v.kind != detail::JsonValue::Kind::Array) return detail::FailKind(v, "an array", ctx);
    std::vector<X> items;
    items.reserve(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) {
      detail::JsonLoadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      // Each item starts from its default, not from the old element at the same index, so loading
      // replaces the vector rather than merging with it.
      X item{};
      if (!Item::Load(item, v.items[i], ctx)) return false;
      items.push_back(std::move(item));
    }
    // Reached only when every item has loaded; a bad third item leaves out with its former
    // contents.
    out = std::move(items);
    return true;
  }
};

template <class X>
struct FieldTraits<std::map<std::string, X>> {
  using Item = FieldTraits<X>;
  static constexpr bool kPlain = Item::kPlain;
  static std::string Label() { return "map<string, " + Item::Label() + ">"; }
  static void Copy(std::map<std::string, X>& dst, const std::map<std::string, X>& src,
                   const RefRemap& remap) {
    if constexpr (kPlain) {
      dst = src;
    } else {
      dst.clear();
      for (const auto& [key, value] : src) Item::Copy(dst[key], value, remap);
    }
  }
  static bool Load(std::map<std::string, X>& out, const detail::JsonValue& v,
                   detail::JsonLoadContext& ctx) {
    if (v.kind != detail::JsonValue::Kind::Object) return detail::FailKind(v, "an object", ctx);
    std::map<std::string, X> items;
    for (const auto& m : v.members) {
      detail::JsonLoadContext::Scope scope(ctx, m.key);
      X item{};
      if (!Item::Load(item, m.value, ctx)) return false;
      // If a key occurs twice the last value stays. Keys absent from the JSON are gone afterwards,
      // because the whole map is replaced.
      items[m.key] = std::move(item);
    }
    out = std::move(items);
    return true;
  }
};

// Plain structs are copied field by field, so Refs inside them are remapped and fields they
// do not reflect keep the destination's values.
template <class S>
requires detail::ReflectedStruct<S>
struct FieldTraits<S> {
  // Not plain even if every field is, so a vector of these structs is copied element by element,
  // and unreflected fields of the new elements get their default values.
  static constexpr bool kPlain = false;
  static std::string Label() {
    if constexpr (requires { S::kTypeName; }) return std::string(S::kTypeName);
    return "struct";
  }
  static void Copy(S& dst, const S& src, const RefRemap& remap) {
    for (const FieldInfo& f : detail::StructFields<S>()) f.CopyRaw(&dst, &src, remap);
  }
  static bool Load(S& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    return detail::LoadStructFields(&out, detail::StructFields<S>(), v, ctx);
  }
};

// Only persistent listeners are data; a copy keeps its own runtime listeners.
template <class... A>
struct FieldTraits<Event<A...>> {
  // Assigning an Event would also replace the runtime listeners of dst, so it is marked as not
  // plain and copied through CopyPersistentListeners.
  static constexpr bool kPlain = false;
  static std::string Label() { return "Event"; }
  static void Copy(Event<A...>& dst, const Event<A...>& src, const RefRemap& remap) {
    detail::CopyPersistentListeners(dst, src, remap);
  }
  static bool Load(Event<A...>& out, const detail::JsonValue& v, detail::JsonLoadContext& ctx) {
    return detail::LoadPersistentListeners(out, v, ctx);
  }
};

}  // namespace sc
