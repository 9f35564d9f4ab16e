#pragma once
// The saved-progress store: one SQLite file, save.db, in a folder.
//
// Every row is read into memory when the store opens; reads never touch the disk. Writes go
// to memory and are marked dirty; Commit() writes all of them in one transaction, so after a
// crash the file holds exactly the state of some completed Commit(). The file runs in WAL mode
// with synchronous=NORMAL: a committed frame survives the process being killed (a power cut
// may lose the last few commits, never corrupt the file).
//
// A file that fails SQLite's quick check or holds some other schema is renamed aside to
// save.db.damaged-<timestamp> (with its -wal and -shm files), one error line names both files,
// and the store starts empty. Nothing is ever reset silently. A healthy file that cannot be
// written (a read-only file or folder) is not damaged: its values are read, it is left as it
// is, one error line says progress cannot be saved, and changes last for the session only.
//
// A full disk is not an error: the pending writes are kept and tried again every commit, one
// warning tells the player, and one line more says when saving works again.
#include <filesystem>
#include <memory>

#include "engine/services/KeyValueStore.h"

namespace sc {

class SqliteStore : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.db";

  // Opens (or creates) `folder`/save.db, creating the folder if missing. Never throws for a
  // bad file; see damagedPath() and isOpen().
  explicit SqliteStore(std::filesystem::path folder = DefaultFolder());
  // Commits what is still dirty; if a file is open and that fails, logs an error saying how
  // many changes are lost.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // $SHIFTCITY_SAVE_DIR if set, else $XDG_DATA_HOME/shiftcity, else ~/.local/share/shiftcity.
  // Created if missing.
  static std::filesystem::path DefaultFolder();

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Writes the dirty keys in one transaction. On failure keeps them dirty, so the next Commit()
  // tries again, and logs why (a warning for a full disk, else an error); a streak of failures
  // of one kind logs once, and the first commit that works after it logs that saving works again.
  void Commit() override;
  std::vector<SavedValue> Snapshot() const override;

  const std::filesystem::path& path() const;
  // False when no file is open for saving (then values live in memory only and every
  // Commit() fails, keeping them).
  bool isOpen() const;
  // The values were read from a file that cannot be written; Commit() does nothing.
  bool readOnly() const;
  // Where a damaged file found at open was set aside; empty if none was.
  const std::filesystem::path& damagedPath() const;
  // Keys written or deleted since the last successful Commit().
  size_t dirtyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sc
