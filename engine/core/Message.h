#pragma once
// Calling a reflected method by name with one loosely typed argument: SendMessage, animation
// events and the persistent listeners of an Event all end up in MethodInfo::Invoke.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

namespace sc {

// The argument of a message; monostate means "no argument".
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

class MethodInfo {
 public:
  // Calls the method on `target` (which must be of the type that declared it) and reports
  // whether the argument could be handed over.
  using Invoker = std::function<bool(Object& target, const MessageArg& arg)>;

  MethodInfo(std::string name, int arity, Invoker invoker)
      : name_(std::move(name)), arity_(arity), invoker_(std::move(invoker)) {}

  const std::string& name() const { return name_; }
  int arity() const { return arity_; }

  // Converts int <-> float <-> bool and Object* to the parameter's pointer type. Returns false
  // and calls nothing when the argument does not convert; a method without parameters ignores
  // the argument. Exceptions thrown by the method propagate.
  bool Invoke(Object& target, const MessageArg& arg) const { return invoker_(target, arg); }

 private:
  std::string name_;
  int arity_;
  Invoker invoker_;
};

template <class T>
struct EnumNames;  // specialise with `static constexpr std::pair<E, const char*> values[]`

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::values;
};

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  if constexpr (NamedEnum<E>) {
    for (const auto& [value, text] : EnumNames<E>::values)
      if (name == text) return value;
  }
  return std::nullopt;
}

template <class E>
const char* EnumToName(E value) {
  if constexpr (NamedEnum<E>) {
    for (const auto& [v, text] : EnumNames<E>::values)
      if (v == value) return text;
  }
  return nullptr;
}

// The number a message argument stands for, if it is one.
inline std::optional<double> MessageNumber(const MessageArg& arg) {
  if (auto* b = std::get_if<bool>(&arg)) return *b ? 1.0 : 0.0;
  if (auto* i = std::get_if<int>(&arg)) return *i;
  if (auto* f = std::get_if<float>(&arg)) return *f;
  return std::nullopt;
}

// Converts a message argument to a method parameter of type P (already decayed).
template <class P>
std::optional<P> FromMessageArg(const MessageArg& arg) {
  if constexpr (std::is_same_v<P, bool>) {
    if (auto n = MessageNumber(arg)) return *n != 0.0;
  } else if constexpr (std::is_integral_v<P> || std::is_floating_point_v<P>) {
    if (auto n = MessageNumber(arg)) return static_cast<P>(*n);
  } else if constexpr (std::is_enum_v<P>) {
    if (auto n = MessageNumber(arg)) return static_cast<P>(static_cast<int>(*n));
    if (auto* s = std::get_if<std::string>(&arg)) return EnumFromName<P>(*s);
  } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&arg)) return P(*s);
  } else if constexpr (std::is_pointer_v<P>) {
    using U = std::remove_cv_t<std::remove_pointer_t<P>>;
    static_assert(std::is_base_of_v<Object, U>, "pointer parameters must point to an Object");
    if (auto* o = std::get_if<Object*>(&arg)) {
      if (*o == nullptr) return P(nullptr);
      if (U* u = dynamic_cast<U*>(*o)) return P(u);
    }
  } else if constexpr (IsRef<P>::value) {
    using U = typename IsRef<P>::Target;
    if (auto* o = std::get_if<Object*>(&arg)) {
      if (*o == nullptr) return P();
      if (U* u = dynamic_cast<U*>(*o)) return P(u);
    }
  } else {
    static_assert(sizeof(P) == 0, "unsupported message parameter type");
  }
  return std::nullopt;
}

// The message argument an event passes on for its first argument (monostate when its kind
// has no message form).
template <class A>
MessageArg ToMessageArg(const A& value) {
  using P = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<P, bool>) {
    return value;
  } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_floating_point_v<P>) {
    return static_cast<float>(value);
  } else if constexpr (std::is_convertible_v<const P&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_pointer_v<P> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>) {
    return const_cast<Object*>(static_cast<const Object*>(value));
  } else if constexpr (IsRef<P>::value) {
    return static_cast<Object*>(value.get());
  } else {
    return std::monostate{};
  }
}

template <class... A>
struct SingleParam {
  using type = void;
};
template <class A>
struct SingleParam<A> {
  using type = std::remove_cvref_t<A>;
};

template <class T, class... Args, class Fn>
MethodInfo MakeMethodImpl(std::string_view name, Fn fn) {
  static_assert(sizeof...(Args) <= 1, "reflected methods take at most one argument");
  if constexpr (sizeof...(Args) == 0) {
    return MethodInfo(std::string(name), 0, [fn](Object& target, const MessageArg&) {
      (static_cast<T&>(target).*fn)();
      return true;
    });
  } else {
    return MethodInfo(std::string(name), 1, [fn](Object& target, const MessageArg& arg) {
      using P = typename SingleParam<Args...>::type;
      std::optional<P> value = FromMessageArg<P>(arg);
      if (!value) return false;
      (static_cast<T&>(target).*fn)(*value);
      return true;
    });
  }
}

template <class T, class C, class R, class... Args>
MethodInfo MakeMethod(std::string_view name, R (C::*fn)(Args...)) {
  static_assert(std::is_base_of_v<C, T>, "method of an unrelated class");
  return MakeMethodImpl<T, Args...>(name, fn);
}

template <class T, class C, class R, class... Args>
MethodInfo MakeMethod(std::string_view name, R (C::*fn)(Args...) const) {
  static_assert(std::is_base_of_v<C, T>, "method of an unrelated class");
  return MakeMethodImpl<T, Args...>(name, fn);
}

}  // namespace detail
}  // namespace sc
