#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/SqliteStore.h"
#include "tests/engine/services/FaultVfs.h"
#include "tests/engine/services/ScopedEnv.h"
#include "tests/engine/services/TempFolder.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using sc::testing::FaultVfs;
using sc::testing::ReadFile;
using sc::testing::ScopedEnv;
using sc::testing::TempFolder;
using sc::testing::WriteFile;

// A second, raw connection to a save file.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  std::string QuickCheck() {
    sqlite3_stmt* stmt = nullptr;
    std::string result = "prepare failed";
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(SqliteStoreTest, WritesReachTheFileOnlyWhenCommitted) {
  TempFolder folder;
  SqliteStore store(folder.path());
  EXPECT_EQ(store.path(), folder / "save.db");
  store.SetInt("Coins", 10);
  store.Commit();
  store.SetInt("Coins", 20);
  store.SetFloat("Volume", 0.5f);
  EXPECT_EQ(store.dirtyCount(), 2u);
  {
    SqliteStore reader(folder.path());
    EXPECT_EQ(reader.GetInt("Coins"), 10);
    EXPECT_FALSE(reader.HasKey("Volume"));
  }
  store.Commit();
  EXPECT_EQ(store.dirtyCount(), 0u);
  SqliteStore reader(folder.path());
  EXPECT_EQ(reader.GetInt("Coins"), 20);
  EXPECT_EQ(reader.GetFloat("Volume"), 0.5f);
}

TEST(SqliteStoreTest, ClosingCommitsWhatIsStillDirty) {
  TempFolder folder;
  { SqliteStore(folder.path()).SetInt("Diamonds", 7); }
  EXPECT_EQ(SqliteStore(folder.path()).GetInt("Diamonds"), 7);
}

TEST(SqliteStoreTest, FailedCommitKeepsChangesForTheNextTry) {
  TempFolder folder;
  SqliteStore store(folder.path());
  store.SetInt("Level", 1);
  store.Commit();

  LogCapture log;
  RawDb other(store.path());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
  store.SetInt("Level", 2);
  store.DeleteKey("Gone");  // absent: no change
  store.SetFloat("Time", 1.25f);
  store.Commit();
  store.Commit();
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failing streak is reported once";
  EXPECT_TRUE(log.Contains("commit failed"));
  EXPECT_EQ(store.dirtyCount(), 2u);
  EXPECT_EQ(store.GetInt("Level"), 2);

  ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  store.Commit();
  EXPECT_EQ(store.dirtyCount(), 0u);
  EXPECT_TRUE(log.Contains("Saving works again"));
  EXPECT_TRUE(log.Contains("after 2 failed attempt(s)"));
  SqliteStore reader(folder.path());
  EXPECT_EQ(reader.GetInt("Level"), 2);
  EXPECT_EQ(reader.GetFloat("Time"), 1.25f);
}

int LinesWith(const LogCapture& log, std::string_view fragment) {
  int count = 0;
  for (const LogLine& line : log.lines()) count += line.text.find(fragment) != std::string::npos;
  return count;
}

TEST(SqliteStoreTest, FullDiskKeepsProgressAndSavesItOnceThereIsRoom) {
  TempFolder folder;
  { SqliteStore(folder.path()).SetInt("Coins", 1); }  // closed cleanly: all of it in save.db
  const fs::path wal = folder / "save.db-wal";
  FaultVfs vfs;
  LogCapture log;
  SqliteStore store(folder.path());
  store.SetInt("Coins", 2);
  store.Commit();
  ASSERT_GT(fs::file_size(wal), 0u);

  vfs.diskFull = true;
  store.SetInt("Coins", 3);
  store.SetFloat("Time", 1.5f);
  store.DeleteKey("Coins");
  store.SetInt("Coins", 4);
  for (int frame = 0; frame < 5; ++frame) store.Commit();
  ASSERT_GT(vfs.refusedWrites, 0) << "the full disk was never hit";
  EXPECT_EQ(fs::file_size(wal), 0u) << "the log gives its space back";
  EXPECT_EQ(store.dirtyCount(), 2u);
  EXPECT_EQ(store.GetInt("Coins"), 4);
  EXPECT_EQ(SqliteStore(folder.path()).GetInt("Coins"), 2) << "the file still holds the last save";

  vfs.diskFull = false;
  store.Commit();
  EXPECT_EQ(store.dirtyCount(), 0u);
  {
    SqliteStore reader(folder.path());
    EXPECT_EQ(reader.GetInt("Coins"), 4);
    EXPECT_EQ(reader.GetFloat("Time"), 1.5f);
  }
  EXPECT_EQ(LinesWith(log, "the disk is full"), 1);
  EXPECT_EQ(LinesWith(log, "Saving works again"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "nothing is lost, so nothing is an error";
}

// A statement that fails inside the transaction: the rollback after it must not hide why.
TEST(SqliteStoreTest, FailedCommitReportsTheFailingStepsReason) {
  TempFolder folder;
  LogCapture log;
  {
    SqliteStore store(folder.path());
    store.SetInt("Level", 1);
    store.Commit();
    RawDb other(store.path());
    ASSERT_EQ(other.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON kv "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"),
              SQLITE_OK);
    store.SetInt("Level", 2);
    store.Commit();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.lines().back().text;
    EXPECT_NE(line.find("commit failed (refused by the test)"), std::string::npos) << line;
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 2) << "closing with changes unsaved says they are lost";
  EXPECT_NE(log.lines().back().text.find("1 change(s) could not be saved"), std::string::npos)
      << log.lines().back().text;
  EXPECT_EQ(SqliteStore(folder.path()).GetInt("Level"), 1);
}

// A save the player cannot write is healthy: its values are read and it is left as it is.
TEST(SqliteStoreTest, ReadOnlySaveIsLoadedAndLeftUntouched) {
  struct Case {
    const char* name;
    bool byPermissions;  // chmod, which root ignores; otherwise the fault VFS
    void (*apply)(FaultVfs& vfs, const fs::path& folder, bool on);
  };
  const Case cases[] = {
      {"read-only file", false,
       [](FaultVfs& vfs, const fs::path&, bool on) { vfs.readOnlyFile = on; }},
      {"read-only folder", false,
       [](FaultVfs& vfs, const fs::path&, bool on) { vfs.readOnlyFolder = on; }},
      {"file without write permission", true,
       [](FaultVfs&, const fs::path& folder, bool on) {
         fs::permissions(folder / "save.db", on ? fs::perms::owner_read : fs::perms::owner_all);
       }},
      {"folder without write permission", true,
       [](FaultVfs&, const fs::path& folder, bool on) {
         fs::permissions(folder,
                         on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.byPermissions && geteuid() == 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": root ignores file permissions\n";
      continue;
    }
    TempFolder folder;
    {
      SqliteStore save(folder.path());
      save.SetInt("Coins", 77);
      save.SetFloat("Volume", 0.25f);
    }
    const std::string original = ReadFile(folder / "save.db");
    {
      FaultVfs vfs;
      // Lifted however the block is left, so the folder can be removed.
      struct Fault {
        const Case& c;
        FaultVfs& vfs;
        const fs::path& folder;
        ~Fault() { c.apply(vfs, folder, false); }
      } fault{c, vfs, folder.path()};
      c.apply(vfs, folder.path(), true);
      LogCapture log;
      {
        SqliteStore store(folder.path());
        EXPECT_TRUE(store.readOnly());
        EXPECT_TRUE(store.damagedPath().empty());
        EXPECT_EQ(store.GetInt("Coins"), 77);
        EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
        store.SetInt("Coins", 5);
        for (int frame = 0; frame < 3; ++frame) store.Commit();
        EXPECT_EQ(store.GetInt("Coins"), 5) << "play goes on in memory";
      }
      const std::vector<LogLine> lines = log.lines();
      EXPECT_EQ(lines.size(), 1u) << "reported once, at open";
      for (const LogLine& line : lines) {
        EXPECT_NE(line.text.find("Progress cannot be saved"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("damaged"), std::string::npos) << line.text;
      }
    }
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    EXPECT_TRUE(ReadFile(folder / "save.db") == original);
    EXPECT_EQ(SqliteStore(folder.path()).GetInt("Coins"), 77);
  }
}

// A save that could not be written when the game started is written once it can be, while the
// game runs or as it closes, with everything played meanwhile; until then nothing more is said.
TEST(SqliteStoreTest, SaveThatCouldNotBeWrittenIsWrittenOnceItCanBe) {
  struct Case {
    const char* name;
    bool existing;  // a save was there before
    void (*apply)(FaultVfs& vfs, bool on);
    bool atClose;  // the fault is lifted just before the game closes
  };
  const Case cases[] = {
      {"read-only file, later writable", true, [](FaultVfs& v, bool on) { v.readOnlyFile = on; },
       false},
      {"read-only folder, later writable", true,
       [](FaultVfs& v, bool on) { v.readOnlyFolder = on; }, false},
      {"no file can be made, later it can", false,
       [](FaultVfs& v, bool on) { v.readOnlyFolder = on; }, false},
      {"read-only file, writable at close", true, [](FaultVfs& v, bool on) { v.readOnlyFile = on; },
       true},
      {"no file can be made, until close", false,
       [](FaultVfs& v, bool on) { v.readOnlyFolder = on; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.existing) {
      SqliteStore save(folder.path());
      save.SetInt("Coins", 77);
      save.SetInt("Pack_1", 1);
    }
    {
      FaultVfs vfs;
      LogCapture log;
      {
        c.apply(vfs, true);
        SqliteStore store(folder.path());
        EXPECT_FALSE(store.isOpen());
        store.SetInt("Coins", 5);
        store.SetFloat("Volume", 0.5f);
        for (int frame = 0; frame < 700; ++frame) store.Commit();
        EXPECT_EQ(store.dirtyCount(), 2u) << "kept while the fault lasts";
        c.apply(vfs, false);
        if (!c.atClose) {
          for (int frame = 0; frame < 600 && store.dirtyCount() > 0; ++frame) store.Commit();
          EXPECT_EQ(store.dirtyCount(), 0u) << "saved within about ten seconds";
          EXPECT_TRUE(store.isOpen());
        }
      }
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error, at open";
      EXPECT_TRUE(log.Contains("Saving works again"));
    }
    SqliteStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 5);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(reopened.GetInt("Pack_1"), c.existing ? 1 : 0) << "what only the file held stays";
  }
}

// A crash in the middle of a write with a rollback journal (the very first switch to WAL is
// one) leaves the journal beside the file. Only a writable connection can roll it back, so a
// read-only look fails on it; that must not be taken for a read-only folder, or the save would
// stay unused at every start. (Found by the power-cut test.)
TEST(SqliteStoreTest, JournalLeftByACrashIsRolledBackAndTheSaveUsed) {
  TempFolder live, crashed;
  {
    RawDb db(live / "save.db");
    ASSERT_EQ(db.Exec("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1;"
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "int_value INTEGER, float_value REAL);"
                      "INSERT INTO kv VALUES ('Coins', 0, 77, NULL);"),
              SQLITE_OK);
    // A write under way that has spilled into the file: what the disk holds when the power
    // goes now is the file with a hot journal beside it.
    ASSERT_EQ(
        db.Exec("BEGIN; UPDATE kv SET int_value = 5 WHERE key = 'Coins';"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                " INSERT INTO kv SELECT 'Filler' || i, 0, i, NULL FROM n;"),
        SQLITE_OK);
    ASSERT_TRUE(fs::exists(live / "save.db-journal"));
    for (const char* name : {"save.db", "save.db-journal"})
      fs::copy_file(live / name, crashed / name);
    db.Exec("ROLLBACK");
  }
  ASSERT_TRUE(fs::exists(crashed / "save.db-journal"));
  LogCapture log;
  {
    SqliteStore store(crashed.path());
    EXPECT_TRUE(store.isOpen());
    EXPECT_FALSE(store.readOnly());
    EXPECT_TRUE(store.damagedPath().empty());
    EXPECT_EQ(store.GetInt("Coins"), 77) << "the unfinished write is rolled back";
    EXPECT_FALSE(store.HasKey("Filler1"));
    store.SetInt("Coins", 78);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SqliteStore(crashed.path()).GetInt("Coins"), 78);
}

// Older builds stored NaN, which SQLite keeps as NULL: such a row reads as absent, not as 0.
TEST(SqliteStoreTest, FloatRowWithoutAValueReadsTheDefault) {
  TempFolder folder;
  { SqliteStore(folder.path()).SetFloat("Volume", 1.f); }
  ASSERT_EQ(RawDb(folder / "save.db").Exec("UPDATE kv SET float_value = NULL"), SQLITE_OK);
  LogCapture log;
  SqliteStore store(folder.path());
  EXPECT_FALSE(store.HasKey("Volume"));
  EXPECT_EQ(store.GetFloat("Volume", 0.8f), 0.8f);
  EXPECT_TRUE(log.Contains("ignored 1 row(s)"));
}

TEST(SqliteStoreTest, BusyFileIsLeftUntouched) {
  TempFolder folder;
  { SqliteStore(folder.path()).SetInt("Coins", 99); }
  RawDb other(folder / "save.db");
  ASSERT_EQ(other.Exec("PRAGMA journal_mode = DELETE"), SQLITE_OK);
  ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  LogCapture log;
  {
    SqliteStore store(folder.path());
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.damagedPath().empty());
    EXPECT_TRUE(log.Contains("cannot be used"));
    store.SetInt("Coins", 1);  // kept in memory; the file is not ours to write now
    EXPECT_EQ(store.GetInt("Coins"), 1);
  }
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  ASSERT_EQ(other.Exec("PRAGMA locking_mode = NORMAL"), SQLITE_OK);
  ASSERT_EQ(other.Exec("SELECT 1 FROM kv"), SQLITE_OK);  // drops the exclusive lock
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
  }
  EXPECT_EQ(SqliteStore(folder.path()).GetInt("Coins"), 99);
}

TEST(SqliteStoreTest, DamagedFileIsSetAsideAndPlayGoesOnWithAFreshStore) {
  struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
    bool hasWal;
  };
  const Damage damages[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         WriteFile(file, std::string(3000, '\x5a') + "not a database");
         WriteFile(file.string() + "-wal", "garbage wal");
       },
       true},
      {"some other program's database",
       [](const fs::path& file) {
         RawDb db(file);
         ASSERT_EQ(db.Exec("CREATE TABLE players (name TEXT)"), SQLITE_OK);
       },
       false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    const fs::path file = folder / "save.db";
    damage.make(file);
    const std::string original = ReadFile(file);

    LogCapture log;
    SqliteStore store(folder.path());
    const fs::path aside = store.damagedPath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), folder.path());
    EXPECT_EQ(aside.filename().string().rfind("save.db.damaged-", 0), 0u) << aside;
    EXPECT_TRUE(ReadFile(aside) == original) << "the damaged file is kept byte for byte";
    if (damage.hasWal) {
      EXPECT_EQ(ReadFile(aside.string() + "-wal"), "garbage wal");
    }
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.lines().front().text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(aside.string()), std::string::npos) << line;

    EXPECT_TRUE(store.isOpen());
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 50000), 50000);
    store.SetInt("Coins", 123);
    store.Commit();
    SqliteStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 123);
    EXPECT_TRUE(reopened.damagedPath().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

// A child process commits frames as fast as it can and is killed at a random moment; the file
// must then hold exactly one whole frame, no older than the last one the child saw committed.
TEST(SqliteStoreTest, KilledProcessKeepsTheLastCommittedFrame) {
  constexpr int kCounters = 20;
  TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child starts no threads and leaves only through SIGKILL (or _exit on a fault).
    close(fds[0]);
    Log::echo(false);
    try {
      std::vector<std::string> keys;
      for (int i = 0; i < kCounters; ++i) keys.push_back("Counter" + std::to_string(i));
      SqliteStore store(folder.path());
      for (int frame = 0;; ++frame) {
        for (const auto& key : keys) store.SetInt(key, frame);
        store.Commit();
        if (store.dirtyCount() != 0) _exit(3);
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    } catch (...) {
      _exit(2);
    }
  }
  close(fds[1]);
  // Ends the child if an assertion leaves early. Only ever a positive pid: kill(-1) would
  // signal every process we may signal.
  struct KillGuard {
    pid_t pid;
    ~KillGuard() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } guard{child};

  int frame = -1;
  ASSERT_EQ(read(fds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame))
      << "the child never committed";
  std::random_device random;
  const int delayMs = std::uniform_int_distribution<int>(2, 200)(random);
  SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.pid = 0;  // reaped
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  int lastReported = frame;
  while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
    lastReported = frame;
  }
  close(fds[0]);

  EXPECT_EQ(RawDb(folder / "save.db").QuickCheck(), "ok");
  LogCapture log;
  SqliteStore store(folder.path());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const int saved = store.GetInt("Counter0", -1);
  // The child reports a frame only after its commit returns, and starts the next commit only
  // after reporting, so the file holds the last reported frame or the one after it.
  EXPECT_GE(saved, lastReported);
  EXPECT_LE(saved, lastReported + 1);
  for (int i = 1; i < kCounters; ++i) {
    EXPECT_EQ(store.GetInt("Counter" + std::to_string(i), -1), saved) << "counter " << i;
  }
}

TEST(SqliteStoreTest, DefaultFolderFollowsTheEnvironment) {
  TempFolder root;
  const std::string dir = (root / "custom").string();
  const std::string xdg = (root / "xdg").string();
  const std::string home = (root / "home").string();
  struct Case {
    const char* saveDir;
    const char* xdgDataHome;
    fs::path expected;
  };
  const Case cases[] = {
      {dir.c_str(), xdg.c_str(), dir},
      {nullptr, xdg.c_str(), fs::path(xdg) / "shiftcity"},
      {"", "", fs::path(home) / ".local/share/shiftcity"},
      {nullptr, "relative/not/allowed", fs::path(home) / ".local/share/shiftcity"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    ScopedEnv saveEnv("SHIFTCITY_SAVE_DIR", c.saveDir);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(SqliteStore::DefaultFolder(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

}  // namespace
}  // namespace sc
