#pragma once
// The error names the simulators report, shared by the settings parser (which accepts only
// these) and the second network's error enumerations (same names, same order).
#include <string_view>
#include <vector>

namespace sc::detail {

inline const std::vector<std::string_view>& InitErrorNames() {
  static const std::vector<std::string_view> names = {"INTERNAL_ERROR", "INVALID_ARGUMENT",
                                                      "AD_BLOCKER_DETECTED"};
  return names;
}

inline const std::vector<std::string_view>& LoadErrorNames() {
  static const std::vector<std::string_view> names = {"INTERNAL_ERROR", "NO_FILL", "TIMEOUT",
                                                      "INVALID_ARGUMENT", "NETWORK_ERROR"};
  return names;
}

inline const std::vector<std::string_view>& ShowErrorNames() {
  static const std::vector<std::string_view> names = {
      "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT",
      "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR"};
  return names;
}

// Index of `name` in `names`, or `fallback` when absent.
inline int ErrorIndex(const std::vector<std::string_view>& names, std::string_view name,
                      int fallback) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return fallback;
}

}  // namespace sc::detail
