#pragma once
// Loading reflected objects (catalogue assets, test fixtures) from JSON files. Fields are
// matched by name over the whole type chain; fields the file does not mention keep their
// values, unless they are marked required (see FieldRules). Any error leaves the target
// exactly as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

class Object;
class TypeInfo;

// Arrays and objects nested deeper than this (the file's outer object is level 1) are refused.
inline constexpr int kMaxJsonDepth = 256;

struct JsonError {
  std::string file;
  int line = 0;       // 1-based; 0 when the file could not be read at all
  std::string field;  // "robots[2].price"; empty for errors outside any field
  std::string message;

  // "file:line: field 'name': message" (the field part is left out when there is none).
  std::string ToString() const;
};

std::optional<JsonError> LoadJson(Object& target, const std::filesystem::path& file);
std::optional<JsonError> LoadJsonText(Object& target, std::string_view text,
                                      std::string_view fileNameForErrors);

class JsonAsset {
 public:
  // Turns the string of a Ref field (or an event listener's target) into an object of the
  // expected type; returns null when nothing matches. Resources installs one for template
  // paths; without a resolver every non-null reference in a file is an error.
  using RefResolver = std::function<Object*(std::string_view path, const TypeInfo& expected)>;

  static void SetRefResolver(RefResolver resolver);
  static const RefResolver& refResolver();
};

}  // namespace sc
