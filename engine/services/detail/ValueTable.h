/*
 * Maps string keys to values tagged as int or float, with typed reads that never convert between
 * the two. Upsert hands out the entry for the caller to fill in, and SnapshotOf copies the table
 * into a sorted list. Nothing here locks, so callers that share a table between threads must do
 * so.
 */
#pragma once
// The in-memory image of a key-value store, shared by MemoryStore and SqliteStore.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/KeyValueStore.h"

namespace sc::detail {

// Only the field named by kind is meaningful.
struct StoredValue {
  enum class Kind : uint8_t { Int = 0, Float = 1 };
  Kind kind = Kind::Int;
  int intValue = 0;
  float floatValue = 0.f;
};

// Strings and views hash through the same function, so equal text gives equal hashes.
// is_transparent, together with std::equal_to<>, enables lookup by view.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Keyed by std::string, looked up by std::string_view without building a string.
using ValueTable = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

// A key stored as float 2.5 and read here with default 7 gives 7, not 2.
inline int ReadInt(const ValueTable& table, std::string_view key, int defaultValue) {
  auto it = table.find(key);
  return it != table.end() && it->second.kind == StoredValue::Kind::Int ? it->second.intValue
                                                                        : defaultValue;
}

inline float ReadFloat(const ValueTable& table, std::string_view key, float defaultValue) {
  auto it = table.find(key);
  return it != table.end() && it->second.kind == StoredValue::Kind::Float ? it->second.floatValue
                                                                          : defaultValue;
}

// Returns the entry for `key`, inserting it if absent.
inline StoredValue& Upsert(ValueTable& table, std::string_view key) {
  auto it = table.find(key);
  // A new entry starts as Int 0, so the caller must set both kind and value. The reference
  // survives later insertions, but not erasure of the entry.
  if (it == table.end()) it = table.emplace(std::string(key), StoredValue{}).first;
  return it->second;
}

inline std::vector<SavedValue> SnapshotOf(const ValueTable& table) {
  std::vector<SavedValue> out;
  out.reserve(table.size());
  for (const auto& [key, v] : table) {
    out.push_back({key, v.kind == StoredValue::Kind::Float, v.intValue, v.floatValue});
  }
  // Hash order is unspecified; sorting by the unique keys makes the result repeatable.
  std::sort(out.begin(), out.end(),
            [](const SavedValue& a, const SavedValue& b) { return a.key < b.key; });
  return out;
}

}  // namespace sc::detail
