/*
 * Turns JSON text into reflected objects in two stages. A SAX handler first builds a tree of
 * JsonValue nodes, each stamped with its source line; the loaders then walk that tree, matching
 * members to fields by name and checking duplicates, ranges and required fields. JsonLoadContext
 * travels through the second stage, holding the path to the current value and the first error. At
 * the top level each field yields a commit function, and the commits run only after all checks
 * have passed.
 */
#include "engine/core/JsonAsset.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/JsonValue.h"
#include "engine/core/Reflection.h"

namespace sc {

namespace {

// A function-local static is constructed on first use, so a resolver can be installed even during
// the static initialization of another source file.
JsonAsset::RefResolver& Resolver() {
  static JsonAsset::RefResolver resolver;
  return resolver;
}

// nlohmann's SAX events carry no positions, so the parser reads through this iterator, which
// remembers the line of the last non-blank character consumed. When an event fires, that
// character ends the token the event is about (a number's one-character lookahead is either
// blank or on the same line).
struct LineTracker {
  int line = 1;
  // Differs from line once a newline has been passed with only blanks after it.
  int lastLine = 1;
};

// Copies share one tracker through the pointer, so counting carries on when the parser copies the
// iterator. Only the copy that is being advanced should move on, since each increment over a
// newline counts it.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* p, LineTracker* tracker) : p_(p), tracker_(tracker) {}
  const char& operator*() const { return *p_; }
  CountingIterator& operator++() {
    const char c = *p_++;
    if (c == '\n')
      ++tracker_->line;
    else if (c != ' ' && c != '\t' && c != '\r')
      tracker_->lastLine = tracker_->line;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  // Compares positions only; the end iterator is never advanced and needs no line state of its
  // own.
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.p_ == b.p_;
  }

 private:
  const char* p_;
  LineTracker* tracker_;
};

using Json = nlohmann::json;
using detail::JsonValue;
using Kind = JsonValue::Kind;

// Builds the tree from parser events, with stack_ holding the containers still open. A handler
// that returns false stops the parse, and the two places that do so, Open and parse_error, set
// error_ first.
class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(std::string_view text, const LineTracker& tracker) : text_(text), tracker_(tracker) {}

  bool null() override { return Add(JsonValue{}); }
  bool boolean(bool value) override {
    JsonValue v;
    v.kind = Kind::Bool;
    v.boolean = value;
    return Add(std::move(v));
  }
  bool number_integer(number_integer_t value) override {
    JsonValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return Add(std::move(v));
  }
  // The parser reports non-negative integers here, so ordinary ones are folded into Integer and
  // loaders see a single kind for 5 and -5. Only values above the int64 maximum, such as
  // 9223372036854775808, stay Unsigned.
  bool number_unsigned(number_unsigned_t value) override {
    JsonValue v;
    if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      v.kind = Kind::Integer;
      v.integer = static_cast<int64_t>(value);
    } else {
      v.kind = Kind::Unsigned;
      v.unsignedInteger = value;
    }
    return Add(std::move(v));
  }
  bool number_float(number_float_t value, const string_t&) override {
    JsonValue v;
    v.kind = Kind::Float;
    v.number = value;
    return Add(std::move(v));
  }
  bool string(string_t& value) override {
    JsonValue v;
    v.kind = Kind::String;
    v.text = std::move(value);
    return Add(std::move(v));
  }
  // JSON text has no binary values; the override exists because the interface demands it.
  bool binary(binary_t&) override { return Add(JsonValue{}); }
  bool start_object(std::size_t) override { return Open(Kind::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Kind::Array); }
  bool end_array() override { return Close(); }
  // The member is added at once with a null placeholder, which Place overwrites when the value
  // arrives. Until then keyPending lets Path name the field whose value is being parsed.
  bool key(string_t& value) override {
    stack_.back().value->members.push_back(
        detail::JsonMember{std::move(value), tracker_.lastLine, JsonValue{}});
    stack_.back().keyPending = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    // `position` counts the characters read, the offending one included.
    int line = tracker_.lastLine;
    const std::size_t at = position == 0 ? 0 : position - 1;
    if (at < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at]))) {
      line = 1;
      for (std::size_t i = 0; i < at; ++i) line += text_[i] == '\n' ? 1 : 0;
    }
    std::string message = ex.what();
    // Drop "[json.exception.parse_error.101] " and then "parse error at line 3, column 5: "
    // (nlohmann's lines count differently; ours come first in the error text).
    if (auto bracket = message.find("] ");
        bracket != std::string::npos && message.rfind("[json.exception", 0) == 0)
      message = message.substr(bracket + 2);
    // Some errors lack this second prefix, for example a number overflow, so it is removed only
    // when the message starts with it.
    if (auto colon = message.find(": ");
        colon != std::string::npos && message.rfind("parse error", 0) == 0)
      message = message.substr(colon + 2);
    error_ = Error{line, Path(), message};
    return false;
  }

  struct Error {
    int line;
    std::string field;
    std::string message;
  };
  const std::optional<Error>& error() const { return error_; }
  JsonValue& root() { return root_; }

 private:
  // An open container. value points into the tree under root_, and keyPending is true from a key
  // until its value has been placed.
  struct Frame {
    JsonValue* value;
    bool keyPending = false;
  };

  // Stores a value where the innermost open container expects it, or as the root when none is
  // open, and returns the stored node. A container is placed when it opens, so its line is that of
  // its opening bracket.
  JsonValue& Place(JsonValue v) {
    v.line = tracker_.lastLine;
    if (stack_.empty()) {
      root_ = std::move(v);
      return root_;
    }
    Frame& top = stack_.back();
    if (top.value->kind == Kind::Array) {
      top.value->items.push_back(std::move(v));
      return top.value->items.back();
    }
    top.keyPending = false;
    top.value->members.back().value = std::move(v);
    return top.value->members.back().value;
  }
  bool Add(JsonValue v) {
    Place(std::move(v));
    return true;
  }
  bool Open(Kind kind) {
    // With 256 containers open the next one is refused. The limit also bounds the recursion of the
    // loaders that walk the tree afterwards.
    if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      error_ = Error{
          tracker_.lastLine, Path(),
          "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects"};
      return false;
    }
    JsonValue v;
    v.kind = kind;
    JsonValue& placed = Place(std::move(v));
    // Children are added only while this frame is on top, so the pointer stays valid.
    stack_.push_back(Frame{&placed});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  // For {"robots": [{"price": with a bad value next, the frames give "robots", "[0]" (one item,
  // minus one because it is the open object) and "price", hence "robots[0].price". In a top-level
  // array with two finished items the next one is "[2]".
  std::string Path() const {
    detail::JsonLoadContext path("");
    // An inner frame's last entry is the open container above it; the top frame's next
    // entry is the one being parsed.
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      const bool inner = i + 1 < stack_.size();
      if (f.value->kind == Kind::Array)
        path.Push("[" + std::to_string(f.value->items.size() - (inner ? 1 : 0)) + "]");
      else if (inner || f.keyPending)
        path.Push(f.value->members.back().key);
    }
    return path.path();
  }

  std::string_view text_;
  const LineTracker& tracker_;
  JsonValue root_;
  std::vector<Frame> stack_;
  std::optional<Error> error_;
};

// Fails on a key seen twice in one object: silently keeping one of them would hide an
// authoring mistake.
bool CheckDuplicate(std::set<std::string_view>& seen, const detail::JsonMember& m,
                    detail::JsonLoadContext& ctx) {
  // The set holds views of the keys, so the parsed tree must outlive it and stay unchanged
  // meanwhile.
  if (seen.insert(m.key).second) return true;
  detail::JsonLoadContext::Scope scope(ctx, m.key);
  return ctx.Fail(m.keyLine, "duplicate field");
}

// "-5", "0.25", "1e+300": integers exactly, others in the shortest form that reads back.
std::string NumberText(double x) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminator, which is why the string is built from the two ends.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc{} ? std::string(buffer, end) : std::to_string(x);
}
std::string NumberText(const JsonValue& v) {
  if (v.kind == Kind::Integer) return std::to_string(v.integer);
  if (v.kind == Kind::Unsigned) return std::to_string(v.unsignedInteger);
  return NumberText(v.number);
}

// The bounds of a field's rules, on a number or on each number of a list. Values of another
// kind are left to the field's own load, which reports them.
bool CheckRange(const FieldRules& rules, const JsonValue& v, detail::JsonLoadContext& ctx) {
  // Both bounds are inclusive: with a minimum of 0, the value 0 passes and -1 fails.
  if (!rules.min && !rules.max) return true;
  if (v.kind == Kind::Array) {
    for (size_t i = 0; i < v.items.size(); ++i) {
      // The index joins the path, so the error names the offending element, as in "prices[3]".
      // Nested lists recurse and add one index per level.
      detail::JsonLoadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      if (!CheckRange(rules, v.items[i], ctx)) return false;
    }
    return true;
  }
  if (!v.IsNumber()) return true;
  const double x = v.AsDouble();
  if (rules.min && x < *rules.min)
    return ctx.Fail(v.line,
                    "value " + NumberText(v) + " is below the minimum " + NumberText(*rules.min));
  if (rules.max && x > *rules.max)
    return ctx.Fail(v.line,
                    "value " + NumberText(v) + " is above the maximum " + NumberText(*rules.max));
  return true;
}

// After an object's members have loaded: each required field among `fields` that the object
// does not name is an error at the object's line.
bool CheckRequired(const std::vector<FieldInfo>& fields, const std::set<std::string_view>& seen,
                   const JsonValue& object, detail::JsonLoadContext& ctx) {
  for (const FieldInfo& f : fields) {
    // Only the presence of the name counts; a required field given as null passes this check and
    // is judged by its own load.
    if (!f.rules().required || seen.contains(f.name())) continue;
    detail::JsonLoadContext::Scope scope(ctx, f.name());
    return ctx.Fail(object.line, "required field is missing");
  }
  return true;
}

// The argument's type follows the way the number is written: 3 becomes an int and 3.0 a float.
// Integers go through the int field loader, which can refuse the value, and arrays and objects are
// rejected.
bool LoadArgument(MessageArg& out, const JsonValue& v, detail::JsonLoadContext& ctx) {
  switch (v.kind) {
    case Kind::Null:
      out = std::monostate{};
      return true;
    case Kind::Bool:
      out = v.boolean;
      return true;
    case Kind::Integer:
    case Kind::Unsigned: {
      int value = 0;
      if (!FieldTraits<int>::Load(value, v, ctx)) return false;
      out = value;
      return true;
    }
    case Kind::Float: {
      float value = 0;
      if (!detail::LoadFloat(value, v, ctx)) return false;
      out = value;
      return true;
    }
    case Kind::String:
      out = v.text;
      return true;
    default:
      return detail::FailKind(v, "a boolean, number, string or null", ctx);
  }
}

// Reads one listener object with the members "target", "method" and "argument" in any order. Only
// "method" is mandatory. The caller passes a fresh listener, so a failure halfway leaves just that
// temporary partly filled.
bool LoadListener(PersistentListener& out, const JsonValue& v, detail::JsonLoadContext& ctx) {
  if (v.kind != Kind::Object) return detail::FailKind(v, "an object", ctx);
  std::set<std::string_view> seen;
  // Remembers the value node as well as the text, so that the method check after the loop can
  // report the right line.
  const JsonValue* method = nullptr;
  for (const detail::JsonMember& m : v.members) {
    if (!CheckDuplicate(seen, m, ctx)) return false;
    detail::JsonLoadContext::Scope scope(ctx, m.key);
    if (m.key == "target") {
      if (m.value.kind == Kind::Null) {
        out.target.reset();
        continue;
      }
      if (m.value.kind != Kind::String)
        return detail::FailKind(m.value, "a reference path (string) or null", ctx);
      Object* target = detail::ResolveJsonRef(m.value, TypeOf<Object>(), ctx);
      // ResolveJsonRef has already recorded the error when it returns null.
      if (!target) return false;
      out.target = Ref<Object>(target);
    } else if (m.key == "method") {
      if (m.value.kind != Kind::String) return detail::FailKind(m.value, "a string", ctx);
      out.method = m.value.text;
      method = &m.value;
    } else if (m.key == "argument") {
      if (!LoadArgument(out.argument, m.value, ctx)) return false;
    } else {
      return ctx.Fail(m.keyLine, "unknown field");
    }
  }
  if (!method) return ctx.Fail(v.line, "listener without a 'method'");
  // This waits until the loop is done because "method" may come before "target" in the file.
  // Without a target there is no type to look the method up in, so the name is accepted as it is.
  if (Object* target = out.target.get(); target && !target->type().FindMethod(out.method)) {
    detail::JsonLoadContext::Scope scope(ctx, "method");
    return ctx.Fail(method->line, target->type().name() + " has no method '" + out.method + "'");
  }
  return true;
}

// Fills root only on success; otherwise returns the error the builder recorded.
std::optional<JsonError> Parse(std::string_view text, std::string_view file, JsonValue& root) {
  LineTracker tracker;
  TreeBuilder builder(text, tracker);
  CountingIterator first(text.data(), &tracker);
  CountingIterator last(text.data() + text.size(), &tracker);
  // The result is ignored because each handler that stops the parse has set the builder's error,
  // which is tested next.
  Json::sax_parse(first, last, &builder);
  if (const auto& e = builder.error())
    return JsonError{std::string(file), e->line, e->field, e->message};
  root = std::move(builder.root());
  return std::nullopt;
}

}  // namespace

// The range is checked after load_ has run on owner, so a value out of range may already be stored
// when this returns false. StageRaw is the variant for owners that must stay untouched on failure.
bool FieldInfo::LoadRaw(void* owner, const detail::JsonValue& v,
                        detail::JsonLoadContext& ctx) const {
  return load_(owner, v, ctx) && CheckRange(rules_, v, ctx);
}

// Returns the function that will apply the value, or an empty one on failure, with the reason left
// in ctx. Nothing is applied here: a value that loads but breaks the range rules has its commit
// dropped.
std::function<void()> FieldInfo::StageRaw(void* owner, const detail::JsonValue& v,
                                          detail::JsonLoadContext& ctx) const {
  std::function<void()> commit = stage_(owner, v, ctx);
  if (!commit || !CheckRange(rules_, v, ctx)) return {};
  return commit;
}

// Gives, for example, "a.json:3: field 'robots[2].price': required field is missing".
std::string JsonError::ToString() const {
  std::string out = file + ":" + std::to_string(line) + ": ";
  if (!field.empty()) out += "field '" + field + "': ";
  return out + message;
}

void JsonAsset::SetRefResolver(RefResolver resolver) { Resolver() = std::move(resolver); }
const JsonAsset::RefResolver& JsonAsset::refResolver() { return Resolver(); }

// Checks run in file order and the first failure ends the load, so at most one error is reported
// per call. Required fields are checked last, once all names present in the file are known.
std::optional<JsonError> LoadJsonText(Object& target, std::string_view text,
                                      std::string_view fileNameForErrors) {
  JsonValue root;
  if (auto error = Parse(text, fileNameForErrors, root)) return error;
  detail::JsonLoadContext ctx{std::string(fileNameForErrors)};
  if (root.kind != Kind::Object) {
    detail::FailKind(root, "an object", ctx);
    return ctx.error();
  }
  // Every field is loaded into a staged copy first; the target changes only when the whole
  // file is good.
  std::vector<std::function<void()>> commits;
  std::set<std::string_view> seen;
  for (const detail::JsonMember& m : root.members) {
    if (!CheckDuplicate(seen, m, ctx)) return ctx.error();
    detail::JsonLoadContext::Scope scope(ctx, m.key);
    const FieldInfo* field = target.type().FindField(m.key);
    if (!field) {
      ctx.Fail(m.keyLine, "unknown field of " + target.type().name());
      return ctx.error();
    }
    // The field may be declared by a parent type, so the pointer passed on is the target cast by
    // the type that owns the field.
    std::function<void()> commit = field->StageRaw(field->owner()->Cast(target), m.value, ctx);
    if (!commit) return ctx.error();
    commits.push_back(std::move(commit));
  }
  // Each type in the chain is checked against the same set of names, so required fields of parent
  // types count too.
  for (const TypeInfo* t = &target.type(); t; t = t->parent())
    if (!CheckRequired(t->fields(), seen, root, ctx)) return ctx.error();
  // No check follows this point, and the commits run in the order of the file's members.
  for (auto& commit : commits) commit();
  return std::nullopt;
}

std::optional<JsonError> LoadJson(Object& target, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return JsonError{file.string(), 0, "", "cannot open the file"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return JsonError{file.string(), 0, "", "cannot read the file"};
  return LoadJsonText(target, text.str(), file.string());
}

namespace detail {

// Frees the subtree with a loop, so stack use does not grow with the nesting depth as it would if
// each destructor ran those of its children.
void JsonValue::FreeChildren() noexcept {
  // A child with children of its own moves to the worklist before its parent's lists are
  // cleared, so every destructor that runs from here finds empty lists and returns at once.
  std::vector<JsonValue> pending;
  auto detach = [&pending](JsonValue& value) {
    // Leaves stay where they are and are destroyed by the clear below; only nodes with children
    // need the worklist.
    for (JsonValue& item : value.items)
      if (!item.items.empty() || !item.members.empty()) pending.push_back(std::move(item));
    for (JsonMember& member : value.members)
      if (!member.value.items.empty() || !member.value.members.empty())
        pending.push_back(std::move(member.value));
    value.items.clear();
    value.members.clear();
  };
  detach(*this);
  while (!pending.empty()) {
    // The node is moved out before the pop because detach appends to pending, which may reallocate
    // it and would invalidate a reference to its last element.
    JsonValue next = std::move(pending.back());
    pending.pop_back();
    detach(next);
  }
}

// Keeps the first error and ignores later ones, so the most specific message survives while
// callers unwind. The path is captured at the call, so the Scope objects that name the field must
// still be alive. The constant false lets loaders write "return ctx.Fail(...)".
bool JsonLoadContext::Fail(int line, std::string message) {
  if (!error_) error_ = JsonError{file_, line, path(), std::move(message)};
  return false;
}

// Joins names with dots but attaches indices directly: "robots", "[2]", "price" become
// "robots[2].price".
std::string JsonLoadContext::path() const {
  std::string out;
  for (const std::string& segment : path_) {
    if (!out.empty() && !segment.starts_with("[")) out += '.';
    out += segment;
  }
  return out;
}

const char* JsonKindName(JsonValue::Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    // The three number kinds differ only in storage, so messages give them one name.
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "?";
}

bool FailKind(const JsonValue& value, const char* expected, JsonLoadContext& ctx) {
  return ctx.Fail(value.line,
                  std::string("expected ") + expected + ", got " + JsonKindName(value.kind));
}

// Looks up a reference string through the installed resolver. Null always comes with an error
// recorded in ctx, so callers only need to pass the failure on. Callers handle a JSON null
// themselves, as LoadListener does.
Object* ResolveJsonRef(const JsonValue& value, const TypeInfo& expected, JsonLoadContext& ctx) {
  const JsonAsset::RefResolver& resolver = Resolver();
  if (!resolver) {
    ctx.Fail(value.line, "cannot resolve reference '" + value.text + "': no resolver is set");
    return nullptr;
  }
  Object* found = resolver(value.text, expected);
  if (!found)
    ctx.Fail(value.line, "unresolved reference '" + value.text + "' (" + expected.name() + ")");
  return found;
}

// Loads an object's members straight into the struct at out. There is no staging here: when a
// later member fails, the earlier ones have already been loaded, so out should be a temporary if
// the old values matter.
bool LoadStructFields(void* out, const std::vector<FieldInfo>& fields, const JsonValue& value,
                      JsonLoadContext& ctx) {
  if (value.kind != Kind::Object) return FailKind(value, "an object", ctx);
  std::set<std::string_view> seen;
  for (const JsonMember& m : value.members) {
    if (!CheckDuplicate(seen, m, ctx)) return false;
    JsonLoadContext::Scope scope(ctx, m.key);
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields)
      if (f.name() == m.key) field = &f;
    if (!field) return ctx.Fail(m.keyLine, "unknown field");
    if (!field->LoadRaw(out, m.value, ctx)) return false;
  }
  // The object itself is passed so that a missing field is reported at the line of its opening
  // brace.
  return CheckRequired(fields, seen, value, ctx);
}

bool LoadPersistentListeners(EventBase& out, const JsonValue& value, JsonLoadContext& ctx) {
  if (value.kind != Kind::Array) return FailKind(value, "an array of listeners", ctx);
  // All listeners are read into this local list first, and the event receives it only when the
  // last one is good. An empty array is valid and hands over an empty list.
  std::vector<PersistentListener> listeners(value.items.size());
  for (size_t i = 0; i < value.items.size(); ++i) {
    JsonLoadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    if (!LoadListener(listeners[i], value.items[i], ctx)) return false;
  }
  out.persistentListeners(std::move(listeners));
  return true;
}

}  // namespace detail
}  // namespace sc
