#pragma once
// What the crash test watches: a save store that writes a line to a log before and after every
// commit that has something to write, so that a checker can tell, after the process was killed
// at any moment, which states the save file may hold.
//
//   open <values>    the values the store read when it opened (one line per run)
//   begin <values>   a commit starts; the file will hold exactly these values when it is done
//   done             the commit before it finished
//
// Lines are written with write(2) as they happen: a killed process loses none of them, since
// the kernel keeps what was written.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace sc {
class SqliteStore;
}

namespace sc::app {

class CommitLoggingStore final : public KeyValueStore {
 public:
  CommitLoggingStore(std::unique_ptr<SqliteStore> store, const std::filesystem::path& log);
  ~CommitLoggingStore() override;
  CommitLoggingStore(const CommitLoggingStore&) = delete;
  CommitLoggingStore& operator=(const CommitLoggingStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Commit() override;
  std::vector<SavedValue> Snapshot() const override;

 private:
  void Write(const std::string& line);

  std::unique_ptr<SqliteStore> store_;
  int fd_ = -1;
};

// Checks a save folder against the commit log of the runs that wrote it, after the last run was
// killed: the file opens and passes SQLite's integrity check, nothing was set aside as damaged,
// the file holds the last finished commit's values or those of a commit under way, the last run
// opened what the run before it committed, and no unlock or level counter went down. Prints one
// line and returns 0 when all holds, 1 otherwise.
int CheckSaveAgainstLog(const std::filesystem::path& folder, const std::filesystem::path& log,
                        std::ostream& out);

}  // namespace sc::app
