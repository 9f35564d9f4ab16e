#pragma once
// A key-value store that lives only as long as the process: the default store and the one
// tests use.
#include "engine/services/KeyValueStore.h"
#include "engine/services/detail/ValueTable.h"

namespace sc {

class MemoryStore : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Commit() override {}
  std::vector<SavedValue> Snapshot() const override { return detail::SnapshotOf(values_); }

  size_t size() const { return values_.size(); }

 private:
  detail::ValueTable values_;
};

}  // namespace sc
