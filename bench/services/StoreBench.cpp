// The save store's per-frame cost: a frame that changes 1,000 keys and commits them, against
// the same 1,000 upserts written straight through SQLite's prepared statements in one
// transaction (same file settings), measured alternately in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both sides write this many keys in a frame, and the per-key counters divide by it: 300
// iterations make 300,000 upserts each.
constexpr int kKeys = 1000;

// The lower bound: one connection with three statements prepared once, so Write pays only for
// binding and stepping them.
class RawUpserts {
 public:
  explicit RawUpserts(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // There is no IF NOT EXISTS, so the file must be new. The table has to exist before the upsert
    // is prepared, because SQLite compiles a statement against the schema.
    sqlite3_exec(db_,
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "int_value INTEGER, float_value REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO kv (key, kind, int_value, float_value) VALUES (?1, 0, ?2, "
                       "NULL) ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = "
                       "excluded.int_value, float_value = excluded.float_value",
                       -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
  }
  // Statements go before the connection, since sqlite3_close refuses to close while any of them is
  // still open.
  ~RawUpserts() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_close(db_);
  }

  bool Write(const std::vector<std::string>& keys, int value) {
    bool ok = Run(begin_);
    for (const auto& key : keys) {
      // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so each key must
      // stay unchanged until its step is done.
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 2, value);
      // A failed upsert is remembered but doesn't end the loop, so COMMIT is still tried and the
      // result still reports the failure.
      ok &= Run(upsert_);
    }
    return Run(commit_) && ok;
  }

 private:
  // The reset makes the statement ready for new bindings and another run; the step's result is
  // saved before it.
  static bool Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

void BM_StoreCommit(benchmark::State& state) {
  // mkdtemp overwrites the X's in place, so the string must be writable and afterwards holds the
  // folder's real name.
  std::string pattern = (fs::temp_directory_path() / "sc-storebench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot create a temp folder");
    return;
  }
  const fs::path root = pattern;
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Robot_Part_" + std::to_string(i) + "_Level");
  {
    // Both databases live in this inner scope so that they are closed before the folder is
    // removed.
    sc::SqliteStore store(root / "store");
    RawUpserts baseline(root / "baseline.db");
    Clock::duration ours{}, base{};
    int frame = 0;
    for (auto _ : state) {
      // The frame number is also the value written, so each frame gives every key a value it did
      // not have before.
      ++frame;
      auto t0 = Clock::now();
      for (const auto& key : keys) store.SetInt(key, frame);
      store.Commit();
      auto t1 = Clock::now();
      ours += t1 - t0;

      // The pause keeps the baseline out of the library's reported time; the ratio comes from the
      // two clocks kept here.
      state.PauseTiming();
      auto b0 = Clock::now();
      if (!baseline.Write(keys, frame)) state.SkipWithError("baseline write failed");
      base += Clock::now() - b0;
      state.ResumeTiming();
    }
    if (store.dirtyCount() != 0) state.SkipWithError("store commit failed");
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count();
    const double baseNs = std::chrono::duration<double, std::nano>(base).count();
    state.counters["ratio"] = baseNs > 0 ? oursNs / baseNs : 0;
    // The commit is included, spread over the keys.
    state.counters["ns_per_SetInt"] = oursNs / (static_cast<double>(frame) * kKeys);
    state.counters["baseline_ns_per_upsert"] = baseNs / (static_cast<double>(frame) * kKeys);
  }
  std::error_code ec;
  // With an error code the removal doesn't throw if it fails.
  fs::remove_all(root, ec);
}

}  // namespace

BENCHMARK(BM_StoreCommit)
    ->Name("Engine/StoreCommit")
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
