/*
 * Keeps ints and floats in one in-process table; a setter replaces a key's whole entry, so a write
 * also changes its type.
 */
#include "engine/services/MemoryStore.h"

namespace sc {

int MemoryStore::GetInt(std::string_view key, int defaultValue) {
  return detail::ReadInt(values_, key, defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
  detail::Upsert(values_, key) = {detail::StoredValue::Kind::Int, value, 0.f};
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) {
  return detail::ReadFloat(values_, key, defaultValue);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  // Checked before the table is touched, so a refused NaN or infinity neither creates the key nor
  // replaces its earlier int or float.
  if (!IsStorable(key, value)) return;
  detail::Upsert(values_, key) = {detail::StoredValue::Kind::Float, 0, value};
}

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace sc
