// The save under power cuts: the disk keeps only what was synced. WAL with synchronous=NORMAL
// promises that the file opens, is whole, and lacks at most the commits made since the last
// sync; every cut must keep that promise.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/services/SavedValues.h"
#include "engine/services/SqliteStore.h"
#include "tests/engine/services/PowerLossVfs.h"
#include "tests/engine/services/TempFolder.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using sc::testing::PowerLossVfs;
using sc::testing::TempFolder;

using State = std::vector<SavedValue>;

// A few sessions of play, each opening the save, committing progress now and then and closing
// it (which checkpoints and syncs): what a player's week looks like to the store.
struct Workload {
  explicit Workload(uint32_t cut) : rng(cut) {}
  std::mt19937 rng;
  int sessions = 0;
  int level = 0;

  void Change(KeyValueStore& store) {
    store.SetInt("CoinsEarned", static_cast<int>(rng() % 100000));
    if (rng() % 3 == 0) store.SetInt("Unlocked_Levels_Career", ++level);
    if (rng() % 4 == 0) store.SetFloat("RaceLevelBestTime", 30.f + float(rng() % 1000) / 16.f);
    if (rng() % 5 == 0) store.SetInt("Part_Unlock_Head_" + std::to_string(rng() % 6), 1);
    if (rng() % 9 == 0) store.DeleteKey("DiamondsEarned");
    if (rng() % 2 == 0) store.SetInt("DiamondsEarned", static_cast<int>(rng() % 5000));
  }
};

struct Outcome {
  std::vector<State> committed{State{}};  // [0]: the fresh file
  std::vector<long> syncsAfter{0};        // syncs counted when each commit had returned
  std::optional<State> underWay;          // the commit the power cut hit
};

// Runs the workload through the store until it ends or the power fails.
Outcome Play(const fs::path& folder, PowerLossVfs& vfs, uint32_t cut) {
  Outcome outcome;
  Workload work(cut);
  const int sessions = 2 + static_cast<int>(work.rng() % 3);
  for (int s = 0; s < sessions && !vfs.crashed(); ++s) {
    SqliteStore store(folder);
    const int commits = 1 + static_cast<int>(work.rng() % 8);
    for (int c = 0; c < commits && !vfs.crashed(); ++c) {
      work.Change(store);
      State wanted = store.Snapshot();
      store.Commit();
      if (store.dirtyCount() == 0) {
        outcome.committed.push_back(std::move(wanted));
        outcome.syncsAfter.push_back(vfs.syncs());
      } else {
        outcome.underWay = std::move(wanted);
      }
    }
  }
  return outcome;
}

void CutAndCheck(uint32_t cut) {
  SCOPED_TRACE("power cut " + std::to_string(cut));
  TempFolder dry, wet;
  long operations = 0;
  {
    LogCapture quiet;
    PowerLossVfs vfs;
    Play(dry.path(), vfs, cut);
    operations = vfs.operations();
  }
  ASSERT_GT(operations, 0);
  std::mt19937 pick(cut ^ 0x9e3779b9u);
  Outcome outcome;
  long syncsAtCut = 0;
  {
    LogCapture quiet;
    PowerLossVfs vfs;
    vfs.crashAt = 1 + static_cast<long>(pick() % static_cast<unsigned long>(operations));
    outcome = Play(wet.path(), vfs, cut);
    ASSERT_TRUE(vfs.crashed());
    syncsAtCut = vfs.syncs();
    vfs.PowerCut();
  }
  // The oldest state the file may hold: the last commit a sync came after.
  size_t oldest = 0;
  for (size_t k = 0; k < outcome.committed.size(); ++k)
    if (outcome.syncsAfter[k] < syncsAtCut) oldest = k;

  LogCapture log;
  SqliteStore reopened(wet.path());
  EXPECT_TRUE(reopened.isOpen());
  EXPECT_TRUE(reopened.damagedPath().empty()) << "set aside as damaged";
  for (const LogLine& line : log.lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
  SaveFileReport file = ReadSaveFile(wet / SqliteStore::kFileName);
  if (fs::exists(wet / SqliteStore::kFileName)) {
    EXPECT_EQ(file.integrity, "ok");
  }

  const State found = reopened.Snapshot();
  bool matched = outcome.underWay && found == *outcome.underWay;
  for (size_t k = oldest; k < outcome.committed.size() && !matched; ++k)
    matched = found == outcome.committed[k];
  EXPECT_TRUE(matched) << "the file holds " << FormatSavedValues(found)
                       << "\nthe oldest state allowed (commit " << oldest << " of "
                       << outcome.committed.size() - 1
                       << "): " << FormatSavedValues(outcome.committed[oldest]);
}

TEST(PowerLossVfsTest, KeepsSyncedWritesAndDropsTheRest) {
  TempFolder dir;
  const fs::path synced = dir / "synced", unsynced = dir / "unsynced", fresh = dir / "fresh";
  sc::testing::WriteFile(synced, "old");
  sc::testing::WriteFile(unsynced, "old");
  {
    PowerLossVfs vfs;
    sqlite3_vfs* v = sqlite3_vfs_find(nullptr);
    auto write = [&](const fs::path& path, const std::string& text, bool sync) {
      std::vector<char> buffer(static_cast<size_t>(v->szOsFile));
      auto* f = reinterpret_cast<sqlite3_file*>(buffer.data());
      int out = 0;
      ASSERT_EQ(v->xOpen(v, path.c_str(), f,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, &out),
                SQLITE_OK);
      EXPECT_EQ(f->pMethods->xWrite(f, text.data(), static_cast<int>(text.size()), 0), SQLITE_OK);
      if (sync) {
        EXPECT_EQ(f->pMethods->xSync(f, SQLITE_SYNC_NORMAL), SQLITE_OK);
      }
      f->pMethods->xClose(f);
    };
    write(synced, "new", true);
    write(unsynced, "new", false);
    write(fresh, "new", false);
    vfs.PowerCut();
  }
  EXPECT_EQ(sc::testing::ReadFile(synced), "new");
  EXPECT_EQ(sc::testing::ReadFile(unsynced), "old");
  EXPECT_FALSE(fs::exists(fresh));
}

// A thousand cuts at random moments, in four parts that run side by side.
class PowerLossTest : public ::testing::TestWithParam<int> {};

TEST_P(PowerLossTest, EveryCutLeavesAWholeSaveMissingOnlyUnsyncedCommits) {
  constexpr int kCutsPerPart = 250;
  for (int i = 0; i < kCutsPerPart; ++i) {
    CutAndCheck(static_cast<uint32_t>(GetParam() * kCutsPerPart + i + 1));
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, PowerLossTest, ::testing::Range(0, 4));

}  // namespace
}  // namespace sc
