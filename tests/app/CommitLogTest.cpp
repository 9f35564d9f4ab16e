/*
 * Checks the commit log that CommitLoggingStore writes beside a save, and CheckSaveAgainstLog,
 * which compares the two afterwards. Runs::Play produces a genuine save and log in a temporary
 * folder, Append forges log lines that the store never saw, and Check returns the exit code with
 * the printed line. The tests cover the log's exact text, states that must pass, and damage that
 * must be reported.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CommitLog.h"
#include "engine/core/Log.h"
#include "engine/services/SqliteStore.h"
#include "tests/engine/services/TempFolder.h"

namespace sc::app {
namespace {

namespace fs = std::filesystem;
using sc::testing::ReadFile;
using sc::testing::TempFolder;

// One run of the game through the logging store, ending as a kill would: the store's commits go
// to the file and the log, and nothing runs at the end.
struct Runs {
  TempFolder dir;
  fs::path save() const { return dir / "save"; }
  fs::path log() const { return dir / "commits.log"; }

  // Each call opens the same save again, so values from earlier calls are still there and the log
  // gains another run.
  void Play(std::initializer_list<std::pair<const char*, int>> commits) {
    LogCapture quiet;
    CommitLoggingStore store(std::make_unique<SqliteStore>(save()), log());
    for (auto [key, value] : commits) {
      store.SetInt(key, value);
      store.Commit();
    }
  }
  void Append(const std::string& text) { std::ofstream(log(), std::ios::app) << text; }
  std::pair<int, std::string> Check() const {
    std::ostringstream out;
    int code = CheckSaveAgainstLog(save(), log(), out);
    return {code, out.str()};
  }
};

TEST(CommitLogTest, LogsEachCommitBeforeAndAfterIt) {
  Runs runs;
  runs.Play({{"CoinsEarned", 10}, {"Unlocked_Levels_Career", 1}});
  // A begin line lists the whole content of the store, not just the changed key, which is why
  // CoinsEarned appears again in the second commit. The open line is empty because the save was
  // new.
  EXPECT_EQ(ReadFile(runs.log()),
            "\nopen  ;\nbegin CoinsEarned=i:10 ;\ndone ;\n"
            "begin CoinsEarned=i:10 Unlocked_Levels_Career=i:1 ;\ndone ;\n");
}

TEST(CommitLogTest, CheckPassesForWhatWasCommitted) {
  Runs runs;
  runs.Play({{"CoinsEarned", 10}, {"Unlocked_Levels_Career", 1}});
  // CoinsEarned drops from 10 to 4 and still passes, unlike Unlocked_Levels_Career in the failing
  // cases below. The save keeps both keys, hence 2 values, while only this run's single commit is
  // counted.
  runs.Play({{"CoinsEarned", 4}});
  auto [code, line] = runs.Check();
  EXPECT_EQ(code, 0) << line;
  EXPECT_EQ(line.rfind("save check: ok: integrity ok, 2 values, the file holds the last finished "
                       "commit (1 commits finished in the last run)",
                       0),
            0u)
      << line;
}

// What a kill can leave: a commit begun and not known to be done (the file may hold either
// side of it), a log line cut short.
TEST(CommitLogTest, CheckAcceptsACommitUnderWayAndALineCutShort) {
  Runs runs;
  runs.Play({{"CoinsEarned", 10}});
  // Begun but never done: the file still lacks Pack_1, and holding the state before the commit is
  // acceptable.
  runs.Append("begin CoinsEarned=i:10 Pack_1=i:1 ;\n");
  EXPECT_EQ(runs.Check().first, 0) << runs.Check().second;
  runs.Append("begin CoinsEar");
  EXPECT_EQ(runs.Check().first, 0) << runs.Check().second;
  // The new run starts its log with a line break, so the cut line before it stays a line of its
  // own.
  runs.Play({{"CoinsEarned", 12}});
  EXPECT_EQ(runs.Check().first, 0) << runs.Check().second;
}

TEST(CommitLogTest, CheckCatchesWhatAKillMustNeverLeave) {
  struct Case {
    const char* what;
    std::function<void(Runs&)> damage;
    const char* mentions;
  } cases[] = {
      {"a commit the file lost",
       [](Runs& r) { r.Append("begin CoinsEarned=i:10 Pack_1=i:1 ;\ndone ;\n"); },
       "the save holds values no commit wrote (against the last finished commit: Pack_1"},
      {"a counter that went down",
       [](Runs& r) {
         r.Play({{"Unlocked_Levels_Career", 0}});
       },
       "a counter went down: Unlocked_Levels_Career went from 2 to 0"},
      {"a run that opened something else", [](Runs& r) { r.Append("\nopen CoinsEarned=i:99 ;\n"); },
       "the last run opened values no commit of the run before wrote"},
      {"a file set aside as damaged",
       [](Runs& r) { sc::testing::WriteFile(r.save() / "save.db.damaged-20260101-000000", "x"); },
       "set aside as damaged"},
      {"a file that is not a database",
       [](Runs& r) {
         // The write-ahead log goes first, so SQLite cannot bring back pages from it over the
         // overwritten file. Removing a file that does not exist is no error.
         fs::remove(r.save() / "save.db-wal");
         sc::testing::WriteFile(r.save() / "save.db", std::string(4096, 'x'));
       },
       "FAILED"},
      {"a log line that is not the last of its run cut short",
       [](Runs& r) { r.Append("begin Coi\nbegin CoinsEarned=i:1 ;\n"); }, "a line cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runs runs;
    // Every case starts from the same sound save, so the failure can only come from its own
    // damage.
    runs.Play({{"CoinsEarned", 10}, {"Unlocked_Levels_Career", 2}});
    c.damage(runs);
    auto [code, line] = runs.Check();
    EXPECT_EQ(code, 1);
    EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
    EXPECT_EQ(line.rfind("save check: FAILED: ", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace sc::app
