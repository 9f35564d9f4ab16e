/*
 * Runs one table of writes and expected reads against both key-value stores, in memory and SQLite,
 * so that they are held to the same behaviour. A typed test opens a store through its kind,
 * applies the writes, checks the reads, commits, and for the durable kind closes the store and
 * checks again from disk. The plain tests after it cover the process-wide current store: when it
 * is replaced, who commits it, and how engine frames, pausing and shutdown save it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"
#include "tests/engine/services/TempFolder.h"

namespace sc {
namespace {

using sc::testing::TempFolder;

// Each store kind opens on a folder; "reopening" a memory store keeps the same object, a
// durable store is closed and read back from its file.
struct MemoryKind {
  // Read by `if constexpr` in the tests, which leaves out the close and reopen for this kind, as a
  // new memory store would be empty.
  static constexpr bool kDurable = false;
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path&) {
    return std::make_unique<MemoryStore>();
  }
};

struct SqliteKind {
  static constexpr bool kDurable = true;
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder) {
    return std::make_unique<SqliteStore>(folder);
  }
};

// One step of a case. A double holds every int and float exactly, so one field serves both types;
// Delete, DeleteAll and Commit ignore it, and the last two ignore the key as well.
struct Write {
  enum Op { Int, Float, Delete, DeleteAll, Commit } op;
  std::string key;
  double value = 0;
};

// What one key must read as. At most one of the values is set in the table, because a key holds a
// single type at a time.
struct Expect {
  std::string key;
  std::optional<int> intValue;  // neither set: the key is absent
  std::optional<float> floatValue;
};

struct Case {
  const char* name;
  std::vector<Write> writes;
  std::vector<Expect> expects;
};

const std::string kLongKey(2000, 'k');

// Built once, on the first call, and then shared by the tests of both store kinds.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"absent key reads the defaults", {}, {{"missing"}, {""}}},
      {"int round trip", {{Write::Int, "Coins", 42}}, {{"Coins", 42}}},
      {"float round trip", {{Write::Float, "Volume", 0.1f}}, {{"Volume", {}, 0.1f}}},
      {"int limits",
       {{Write::Int, "min", INT_MIN}, {Write::Int, "max", INT_MAX}, {Write::Int, "zero", 0}},
       {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}}},
      {"float limits",
       {{Write::Float, "max", FLT_MAX},
        {Write::Float, "tiny", FLT_TRUE_MIN},
        {Write::Float, "neg", -1234.5678f}},
       {{"max", {}, FLT_MAX}, {"tiny", {}, FLT_TRUE_MIN}, {"neg", {}, -1234.5678f}}},
      {"a float write replaces an int",
       {{Write::Int, "k", 5}, {Write::Float, "k", 1.5}},
       {{"k", {}, 1.5f}}},
      {"an int write replaces a float",
       {{Write::Float, "k", 1.5}, {Write::Int, "k", 7}},
       {{"k", 7}}},
      {"the last write of a type wins",
       {{Write::Int, "k", 1}, {Write::Commit, ""}, {Write::Int, "k", 2}},
       {{"k", 2}}},
      {"delete removes one key",
       {{Write::Int, "a", 1}, {Write::Int, "b", 2}, {Write::Commit, ""}, {Write::Delete, "a"}},
       {{"a"}, {"b", 2}}},
      {"delete then write again",
       {{Write::Int, "a", 1}, {Write::Delete, "a"}, {Write::Float, "a", 2.5}},
       {{"a", {}, 2.5f}}},
      {"deleting an absent key is harmless", {{Write::Delete, "nothing"}}, {{"nothing"}}},
      {"delete all, then new writes",
       {{Write::Int, "a", 1},
        {Write::Float, "b", 2},
        {Write::Commit, ""},
        {Write::DeleteAll, ""},
        {Write::Int, "c", 3}},
       {{"a"}, {"b"}, {"c", 3}}},
      {"keys are exact bytes",
       {{Write::Int, "'; DROP TABLE kv; --", 1},
        {Write::Int, "Power_Unlocked_Fire", 2},
        {Write::Int, "power_unlocked_fire", 3},
        {Write::Int, "ключ 🚗", 4},
        {Write::Int, "", 5},
        {Write::Int, "%s?*", 6},
        {Write::Int, kLongKey, 7}},
       {{"'; DROP TABLE kv; --", 1},
        {"Power_Unlocked_Fire", 2},
        {"power_unlocked_fire", 3},
        {"ключ 🚗", 4},
        {"", 5},
        {"%s?*", 6},
        {kLongKey, 7}}},
  };
  return cases;
}

void Apply(KeyValueStore& store, const Write& w) {
  switch (w.op) {
    case Write::Int:
      // The cast restores the original value: INT_MIN, or 0.1f in the float branch, survives the
      // trip through double unchanged.
      store.SetInt(w.key, static_cast<int>(w.value));
      break;
    case Write::Float:
      store.SetFloat(w.key, static_cast<float>(w.value));
      break;
    case Write::Delete:
      store.DeleteKey(w.key);
      break;
    case Write::DeleteAll:
      store.DeleteAll();
      break;
    case Write::Commit:
      store.Commit();
      break;
  }
}

// Reads the key as both types, so a value that leaks into the other type is caught. For {"k", {},
// 1.5f} HasKey is true, GetFloat gives 1.5 and GetInt must still give its default of -7.
void Check(KeyValueStore& store, const Expect& e) {
  // Cut to 40 bytes so that the 2000-byte key does not flood a failure message.
  SCOPED_TRACE("key \"" + e.key.substr(0, 40) + "\"");
  EXPECT_EQ(store.HasKey(e.key), e.intValue || e.floatValue);
  // No case stores -7 or -0.5, so getting one back means the default was used.
  EXPECT_EQ(store.GetInt(e.key, -7), e.intValue.value_or(-7));
  EXPECT_EQ(store.GetFloat(e.key, -0.5f), e.floatValue.value_or(-0.5f));
}

template <class Kind>
class KeyValueStoreTest : public ::testing::Test {};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
// gtest names these suites KeyValueStoreTest/0 and /1, apart from the plain KeyValueStoreTest
// tests further down.
TYPED_TEST_SUITE(KeyValueStoreTest, StoreKinds);

TYPED_TEST(KeyValueStoreTest, ReadsBackWritesBeforeAndAfterReopening) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Declared before the store, so the store is destroyed first and has closed its files by the
    // time the folder object goes.
    TempFolder folder;
    auto store = TypeParam::Open(folder.path());
    for (const Write& w : c.writes) Apply(*store, w);
    // Checked before the final Commit: a store must return its own writes while they are still
    // pending.
    for (const Expect& e : c.expects) Check(*store, e);

    store->Commit();
    if constexpr (TypeParam::kDurable) {
      // Closes the old store before the new one opens; assigning directly would open the second
      // while the first still had the file.
      store.reset();
      store = TypeParam::Open(folder.path());
    }
    SCOPED_TRACE("after commit and reopen");
    for (const Expect& e : c.expects) Check(*store, e);
  }
}

TYPED_TEST(KeyValueStoreTest, DefaultArgumentsAreZero) {
  TempFolder folder;
  auto store = TypeParam::Open(folder.path());
  store->SetFloat("f", 2.f);
  store->SetInt("i", 3);
  // "f" exists but holds a float, so reading it as an int gives the default 0 and not a converted
  // 2. The next line is the same the other way round.
  EXPECT_EQ(store->GetInt("f"), 0);
  EXPECT_EQ(store->GetFloat("i"), 0.f);
  EXPECT_EQ(store->GetInt("none"), 0);
  EXPECT_EQ(store->GetFloat("none"), 0.f);
}

// SQLite keeps NaN as NULL, which reads back as 0; both stores refuse every non-finite float so
// that a game bug producing one cannot wipe a saved value, in tests or in play.
TYPED_TEST(KeyValueStoreTest, NonFiniteFloatsAreRefusedAndThePreviousValueKept) {
  const float refused[] = {std::nanf(""), INFINITY, -INFINITY};
  TempFolder folder;
  auto store = TypeParam::Open(folder.path());
  store->SetFloat("Volume", 0.5f);
  store->SetInt("Level", 3);
  // Saves good values first, so the reopened store at the end shows whether a refused write
  // reached the file.
  store->Commit();
  LogCapture log;
  for (float value : refused) {
    SCOPED_TRACE(value);
    // Starts the count afresh, so the three errors expected below belong to this value alone.
    log.Clear();
    store->SetFloat("Volume", value);
    store->SetFloat("Level", value);
    store->SetFloat("Fresh", value);
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store->GetInt("Level"), 3) << "a refused float does not replace an int either";
    EXPECT_FALSE(store->HasKey("Fresh"));
    // An ASSERT, because the next line reads the first log entry and needs it to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_NE(log.lines()[0].text.find("\"Volume\""), std::string::npos) << log.lines()[0].text;
  }
  store->Commit();
  if constexpr (TypeParam::kDurable) {
    store.reset();
    store = TypeParam::Open(folder.path());
  }
  EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
  EXPECT_EQ(store->GetInt("Level"), 3);
  EXPECT_FALSE(store->HasKey("Fresh"));
}

// A store that counts its commits into a counter that outlives it.
class CountingStore : public MemoryStore {
 public:
  // Both pointers refer to variables of the test and are not owned; they must outlive the store,
  // which writes through them up to its destructor.
  explicit CountingStore(int* commits, bool* destroyed = nullptr)
      : commits_(commits), destroyed_(destroyed) {}
  ~CountingStore() override {
    if (destroyed_) *destroyed_ = true;
  }
  // Only counts, so a test sees exactly how often others call it.
  void Commit() override { ++*commits_; }

 private:
  int* commits_;
  bool* destroyed_;
};

// Leaves a fresh memory store current whatever the test did.
struct CurrentStoreGuard {
  // Clears on entry too, so a test does not start with a store left by an earlier one.
  CurrentStoreGuard() { KeyValueStore::SetCurrent(nullptr); }
  ~CurrentStoreGuard() { KeyValueStore::SetCurrent(nullptr); }
};

TEST(KeyValueStoreTest, CurrentIsAMemoryStoreUntilOneIsInstalled) {
  CurrentStoreGuard guard;
  EXPECT_NE(dynamic_cast<MemoryStore*>(&KeyValueStore::Current()), nullptr);
  KeyValueStore::Current().SetInt("a", 1);
  EXPECT_EQ(KeyValueStore::Current().GetInt("a"), 1);
}

TEST(KeyValueStoreTest, ReplacingTheCurrentStoreCommitsTheOldOneFirst) {
  CurrentStoreGuard guard;
  int oldCommits = 0, newCommits = 0;
  bool oldDestroyed = false;
  KeyValueStore::SetCurrent(std::make_unique<CountingStore>(&oldCommits, &oldDestroyed));
  auto replacement = std::make_unique<CountingStore>(&newCommits);
  // Keeps the address for the comparison below, since the move empties the unique_ptr.
  KeyValueStore* replacementPtr = replacement.get();
  KeyValueStore::SetCurrent(std::move(replacement));
  EXPECT_EQ(oldCommits, 1);
  EXPECT_TRUE(oldDestroyed);
  EXPECT_EQ(&KeyValueStore::Current(), replacementPtr);
  // Being installed does not commit a store; only the one being replaced is committed.
  EXPECT_EQ(newCommits, 0);

  // Null counts as a replacement too: the counting store is committed once, then a memory store
  // takes its place.
  KeyValueStore::SetCurrent(nullptr);
  EXPECT_EQ(newCommits, 1);
  EXPECT_NE(dynamic_cast<MemoryStore*>(&KeyValueStore::Current()), nullptr);
}

TEST(KeyValueStoreTest, EngineCommitsTheCurrentStoreEachFrameOnPauseAndOnQuit) {
  int commits = 0;  // outlives the guard, whose SetCurrent commits the counting store once more
  CurrentStoreGuard guard;
  KeyValueStore::SetCurrent(std::make_unique<CountingStore>(&commits));
  Engine::Tick(1.0 / 60.0);
  EXPECT_EQ(commits, 1);
  // One commit per frame: three frames take the count from 1 to 4. Pausing makes it 5, resuming
  // adds none, and shutdown makes it 6.
  Engine::Run(3);
  EXPECT_EQ(commits, 4);
  Engine::Pause(true);
  EXPECT_EQ(commits, 5);
  Engine::Pause(false);
  EXPECT_EQ(commits, 5) << "resuming has nothing new to save";
  Engine::Shutdown();
  EXPECT_EQ(commits, 6);
  Engine::Reset();
}

TEST(KeyValueStoreTest, AFrameMakesASqliteStoreDurable) {
  CurrentStoreGuard guard;
  TempFolder folder;
  KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder.path()));
  KeyValueStore::Current().SetInt("LevelCurrent", 4);
  // The test calls no Commit itself, so the value can reach the file only through the commit at
  // the end of this frame.
  Engine::Tick(1.0 / 60.0);
  SqliteStore onDisk(folder.path());  // a second reader, while the first is still open
  EXPECT_EQ(onDisk.GetInt("LevelCurrent"), 4);
  Engine::Reset();
}

}  // namespace
}  // namespace sc
