#pragma once
// The small position-annotated JSON tree that reflected fields load from, and the context that
// carries the field path and the first error. Used by FieldTraits.h and JsonAsset.cpp only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonAsset.h"

namespace sc {
class Object;
class TypeInfo;
}  // namespace sc

namespace sc::detail {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  Kind kind = Kind::Null;
  int line = 0;  // line of the value's last character (its first for arrays and objects)
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in file order

  JsonValue() = default;
  // Defined below JsonMember: the member list needs its element type complete.
  JsonValue(JsonValue&&) noexcept;
  JsonValue& operator=(JsonValue&&) noexcept;
  // Copying would recurse once per level; nothing needs it.
  JsonValue(const JsonValue&) = delete;
  JsonValue& operator=(const JsonValue&) = delete;
  // Frees the children from a worklist rather than by recursion, so a tree of any depth (one
  // built in code has no parser limit) cannot run the stack out.
  ~JsonValue();

  bool IsNumber() const {
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
  }
  double AsDouble() const {
    return kind == Kind::Integer    ? static_cast<double>(integer)
           : kind == Kind::Unsigned ? static_cast<double>(unsignedInteger)
                                    : number;
  }

 private:
  void FreeChildren() noexcept;
};

struct JsonMember {
  std::string key;
  int keyLine = 0;
  JsonValue value;
};

inline JsonValue::JsonValue(JsonValue&&) noexcept = default;
inline JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
inline JsonValue::~JsonValue() {
  if (!items.empty() || !members.empty()) FreeChildren();
}

class JsonLoadContext {
 public:
  explicit JsonLoadContext(std::string file) : file_(std::move(file)) {}

  // Records the first error at the current field path; always returns false.
  bool Fail(int line, std::string message);
  const std::optional<JsonError>& error() const { return error_; }

  // Path segments: a name ("price") or an index/key already in brackets ("[2]").
  void Push(std::string segment) { path_.push_back(std::move(segment)); }
  void Pop() { path_.pop_back(); }
  std::string path() const;

  class Scope {
   public:
    Scope(JsonLoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.Push(std::move(segment)); }
    ~Scope() { ctx_.Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JsonLoadContext& ctx_;
  };

 private:
  std::string file_;
  std::vector<std::string> path_;
  std::optional<JsonError> error_;
};

// Resolves a reference string through JsonAsset's resolver; on failure records an error
// naming the path and returns null.
Object* ResolveJsonRef(const JsonValue& value, const TypeInfo& expected, JsonLoadContext& ctx);

// "a boolean", "a number", "a string", "an array", "an object", "null".
const char* JsonKindName(JsonValue::Kind kind);

}  // namespace sc::detail
