#pragma once
// The persistent key-value store of ints and floats that holds the player's progress.
//
// A key holds one int or one float: the last write wins and sets the type, and reading a key
// as the other type returns the default (so a float written where an int was expected does
// not silently become a truncated int). Stores are used from the main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// One saved key and its value, as Snapshot() lists them.
struct SavedValue {
  std::string key;
  bool isFloat = false;
  int intValue = 0;
  float floatValue = 0.f;
  bool operator==(const SavedValue&) const = default;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.f) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every write so far durable. Cheap when nothing changed; called every frame.
  virtual void Commit() = 0;
  // Every key with its value, sorted by key: what the game would read back. Crash checks and
  // replays compare these; a store that cannot list its keys lists none.
  virtual std::vector<SavedValue> Snapshot() const { return {}; }

  // The store the game reads and writes: a MemoryStore until one is installed.
  static KeyValueStore& Current();
  // Installs `store` (null restores a fresh MemoryStore). The store being replaced is
  // committed first. The current store is committed at the end of every frame, on pause and
  // on quit; this may be called before the engine runs its first frame.
  static void SetCurrent(std::unique_ptr<KeyValueStore> store);

 protected:
  // SetFloat stores only finite values: SQLite keeps NaN as NULL, which would read back as 0.
  // False, with an error line naming the key, for NaN and infinities; the key keeps its value.
  static bool IsStorable(std::string_view key, float value);
};

}  // namespace sc
