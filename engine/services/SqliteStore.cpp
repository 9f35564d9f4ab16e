#include "engine/services/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/services/detail/ValueTable.h"

namespace sc {
namespace fs = std::filesystem;

namespace {

using detail::StoredValue;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, float_value REAL)";
// Long enough to ride out a checkpoint by another reader, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 50;

constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, int_value, float_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "float_value = excluded.float_value";

// Tells a damaged file from one that is merely busy: a save held by a second running copy of
// the game is healthy and must not be set aside.
bool IsTransient(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A file kept from us by permissions or its folder rather than by its content: not damaged.
bool IsAccessDenied(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::string AccessDeniedReason(int code, const char* message) {
  if (code == SQLITE_READONLY_DIRECTORY) return "its folder is read-only";
  return message;
}

// A WAL file shorter than its header holds no frames, so save.db alone is the whole save.
constexpr std::uintmax_t kWalHeaderBytes = 32;

// An immutable open reads save.db without the -wal and -shm files SQLite would otherwise have
// to create beside it, which a read-only folder does not allow.
std::string ImmutableUri(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  std::string uri = "file://";
  for (char c : (ec ? file : absolute).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Local wall-clock time for the name of a set-aside file; the only use of the wall clock here,
// so that a player or a support request can tell when the damage was found.
std::string FileTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

struct SqliteStore::Impl {
  fs::path folder;
  fs::path file;
  fs::path damaged;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;

  // How the file is read when it cannot be written: plainly, or as an immutable file.
  std::string readName;
  int readFlags = SQLITE_OPEN_READONLY;
  // Values were read from a file that cannot be written; changes stay in memory.
  bool readOnly = false;
  // What a store that cannot write tries now and then, since the player may fix the folder
  // while the game runs: open the read-only file for writing again, or create the file that
  // could not be created. A file that is busy or damaged is never tried again: writing it
  // could overwrite progress that is only in it.
  enum class Retry { None, Writable, Create };
  Retry retry = Retry::None;
  int waitingCommits = 0;  // commits with changes waiting since the last try

  detail::ValueTable values;
  std::unordered_set<std::string, detail::KeyHash, std::equal_to<>> dirty;
  bool clearAll = false;  // DeleteAll() not yet on disk
  int failedCommits = 0;  // in a row
  // The kind of failure the player was last told about; repeats of it stay quiet.
  enum class Reported { Nothing, DiskFull, Error };
  Reported reported = Reported::Nothing;

  // Why a write failed, taken from the failing step before a rollback resets it.
  struct Failure {
    int code = SQLITE_OK;
    std::string message;
  };

  ~Impl() { Close(); }

  void MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
  }

  void Close() {
    for (sqlite3_stmt** s : {&upsert, &erase, &eraseAll, &begin, &commit}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  bool Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // Runs a statement that returns no rows and leaves it ready for reuse; on failure records
  // why in `failure`.
  bool Run(sqlite3_stmt* stmt, Failure& failure) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) failure = {rc, sqlite3_errmsg(db)};
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }

  // ReadOnly: healthy but not writable here; its values are read and it is never written.
  // Unusable: the file may be fine but cannot be used now (held by another process, not
  // readable); it is left alone.
  // NeedsRecovery: only a writable connection can finish what a crash left; checked then.
  enum class OpenResult { Ok, ReadOnly, Damaged, Unusable, NeedsRecovery };

  static OpenResult Fail(sqlite3* conn, std::string& reason) {
    reason = conn ? sqlite3_errmsg(conn) : "out of memory";
    int code = conn ? sqlite3_extended_errcode(conn) : SQLITE_NOMEM;
    return IsTransient(code) || IsAccessDenied(code) ? OpenResult::Unusable : OpenResult::Damaged;
  }

  static bool Prepare(sqlite3* conn, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }
  bool Prepare(const char* sql, sqlite3_stmt** out) { return Prepare(db, sql, out); }

  // Checks an existing file through a read-only connection first: SQLite would delete the
  // -wal beside a damaged file when a writable connection closes, and switching a foreign
  // database to WAL would change it, so nothing is written until the file is known to be ours.
  //
  // In a read-only folder SQLite cannot create the -wal and -shm files it reads a WAL file
  // through. Unless a -wal holds frames, save.db alone is the whole save and is read as an
  // immutable file instead.
  OpenResult Probe(std::string& reason) {
    int code = SQLITE_OK;
    OpenResult result = ProbeWith(reason, code);
    // A journal left by a crash in the middle of a write needs a writable connection to be
    // rolled back (SQLite does that on the first read): the file is not read-only, only
    // unfinished. Mistaken for a read-only folder, it would stay unfinished and unused forever.
    if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY) {
      return OpenResult::NeedsRecovery;
    }
    if (result == OpenResult::Ok || !IsAccessDenied(code)) return result;
    std::string why = AccessDeniedReason(code, reason.c_str());
    std::error_code ec;
    fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > kWalHeaderBytes) {
      reason = why + ", and its -wal file holds changes that cannot be read without writing";
      return OpenResult::Unusable;
    }
    readName = ImmutableUri(file);
    readFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    result = ProbeWith(reason, code);
    if (result != OpenResult::Ok) return result;
    reason = why;
    return OpenResult::ReadOnly;
  }

  OpenResult ProbeWith(std::string& reason, int& code) {
    sqlite3* conn = nullptr;
    int rc = sqlite3_open_v2(readName.c_str(), &conn, readFlags, nullptr);
    OpenResult result = rc == SQLITE_OK ? CheckFile(conn, reason) : Fail(conn, reason);
    code = conn ? sqlite3_extended_errcode(conn) : SQLITE_NOMEM;
    sqlite3_close_v2(conn);
    return result;
  }

  static OpenResult CheckFile(sqlite3* conn, std::string& reason) {
    sqlite3_extended_result_codes(conn, 1);
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    {
      Statement check;
      if (!Prepare(conn, "PRAGMA quick_check", &check.stmt) ||
          sqlite3_step(check.stmt) != SQLITE_ROW) {
        return Fail(conn, reason);
      }
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
      if (!text || std::string_view(text) != "ok") {
        reason = std::string("quick check: ") + (text ? text : "no result");
        return OpenResult::Damaged;
      }
    }
    return CheckSchema(conn, reason);
  }

  // Ours: table kv with exactly our columns, or no tables at all (a file never written).
  static OpenResult CheckSchema(sqlite3* conn, std::string& reason) {
    struct Column {
      const char* name;
      const char* type;
    };
    static constexpr Column kColumns[] = {
        {"key", "TEXT"}, {"kind", "INTEGER"}, {"int_value", "INTEGER"}, {"float_value", "REAL"}};
    Statement info;
    if (!Prepare(conn, "PRAGMA table_info(kv)", &info.stmt)) return Fail(conn, reason);
    size_t count = 0;
    int rc;
    while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
      auto name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
      auto type = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 2));
      bool primary = sqlite3_column_int(info.stmt, 5) == 1;
      if (count >= std::size(kColumns) || !name || !type ||
          std::string_view(name) != kColumns[count].name ||
          std::string_view(type) != kColumns[count].type || primary != (count == 0)) {
        reason = "unexpected columns in table kv";
        return OpenResult::Damaged;
      }
      ++count;
    }
    if (rc != SQLITE_DONE) return Fail(conn, reason);
    if (count == std::size(kColumns)) return OpenResult::Ok;
    if (count != 0) {
      reason = "missing columns in table kv";
      return OpenResult::Damaged;
    }
    Statement tables;
    if (!Prepare(conn, "SELECT count(*) FROM sqlite_schema", &tables.stmt) ||
        sqlite3_step(tables.stmt) != SQLITE_ROW) {
      return Fail(conn, reason);
    }
    if (sqlite3_column_int(tables.stmt, 0) != 0) {
      reason = "not a save file (no table kv)";
      return OpenResult::Damaged;
    }
    return OpenResult::Ok;
  }

  // Opens the file for use; on failure `reason` says why and the connection is closed.
  OpenResult TryOpen(std::string& reason) {
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    readName = file.string();
    readFlags = SQLITE_OPEN_READONLY;
    bool recover = false;
    if (exists) {
      OpenResult probe = Probe(reason);
      recover = probe == OpenResult::NeedsRecovery;
      if (probe != OpenResult::Ok && !recover) return probe;
    }
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite opens a file without write permission read-only and says so only here.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
      reason = "the file is read-only";
      Close();
      return OpenResult::ReadOnly;
    }
    OpenResult result = rc == SQLITE_OK ? OpenResult::Ok : Fail(db, reason);
    // The writable connection rolls the crash's journal back as it first reads; the file is
    // checked after that, as the read-only check would have checked it.
    if (result == OpenResult::Ok && recover) result = CheckFile(db, reason);
    if (result == OpenResult::Ok) result = Setup(reason);
    int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    int primary = code & 0xff;
    if (result != OpenResult::Ok && exists && IsAccessDenied(code)) {
      // The read-only check could read it; only writing is refused.
      reason = AccessDeniedReason(code, reason.c_str());
      result = OpenResult::ReadOnly;
    }
    // The file passed the read-only check, so a failure from here on is about the disk or
    // the environment, unless SQLite says outright that the file is corrupt.
    if (result == OpenResult::Damaged && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) {
      result = OpenResult::Unusable;
    }
    if (result != OpenResult::Ok) Close();
    return result;
  }

  // Reads every row the way Probe() could read the file, then lets the file go.
  bool LoadReadOnly(std::string& reason) {
    int rc = sqlite3_open_v2(readName.c_str(), &db, readFlags, nullptr);
    bool ok = false;
    if (rc != SQLITE_OK) {
      Fail(db, reason);
    } else {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      ok = Load(reason) == OpenResult::Ok;
    }
    Close();
    return ok;
  }

  OpenResult Setup(std::string& reason) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = NORMAL") ||
        !Exec(kCreateTable)) {
      return Fail(db, reason);
    }
    if (!Prepare(kUpsert, &upsert) || !Prepare("DELETE FROM kv WHERE key = ?1", &erase) ||
        !Prepare("DELETE FROM kv", &eraseAll) || !Prepare("BEGIN IMMEDIATE", &begin) ||
        !Prepare("COMMIT", &commit)) {
      return Fail(db, reason);
    }
    return Load(reason);
  }

  OpenResult Load(std::string& reason) {
    Statement rows;
    if (!Prepare("SELECT key, kind, int_value, float_value FROM kv", &rows.stmt)) {
      return Fail(db, reason);
    }
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
      auto key = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 0));
      std::string_view keyView(key ? key : "", sqlite3_column_bytes(rows.stmt, 0));
      switch (sqlite3_column_int(rows.stmt, 1)) {
        case 0:
          detail::Upsert(values, keyView) = {
              StoredValue::Kind::Int, static_cast<int>(sqlite3_column_int64(rows.stmt, 2)), 0.f};
          break;
        case 1: {
          // NULL is what SQLite made of a NaN saved by an older build.
          float value = static_cast<float>(sqlite3_column_double(rows.stmt, 3));
          if (sqlite3_column_type(rows.stmt, 3) == SQLITE_NULL || !std::isfinite(value)) {
            ++skipped;
            break;
          }
          detail::Upsert(values, keyView) = {StoredValue::Kind::Float, 0, value};
          break;
        }
        default:
          ++skipped;  // left on disk untouched until the key is written again
      }
    }
    if (rc != SQLITE_DONE) return Fail(db, reason);
    if (skipped) {
      Log::Warning("Save file " + file.string() + ": ignored " + std::to_string(skipped) +
                   " row(s) of an unknown kind or without a finite value");
    }
    return OpenResult::Ok;
  }

  // Renames the file and its companions aside, keeping each companion's suffix so that the
  // set-aside copy still opens as one database.
  bool SetAside(std::string& error) {
    std::string base = file.string() + ".damaged-" + FileTimestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
      target = base + "." + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      fs::path companion = file.string() + suffix;
      if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
    }
    damaged = target;
    return true;
  }

  void Open() {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      retry = Retry::Create;
      Log::Error("Save folder " + folder.string() + " cannot be created (" + ec.message() +
                 "); progress is kept in memory and saved once the folder can be made");
      return;
    }
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) return;
    if (result == OpenResult::ReadOnly) {
      std::string loadReason;
      if (LoadReadOnly(loadReason)) {
        readOnly = true;
        retry = Retry::Writable;
        Log::Error("Progress cannot be saved: " + file.string() + " cannot be written (" + reason +
                   "); the saved progress is loaded, and new progress is kept in memory and "
                   "saved once the file can be written");
        return;
      }
      result = OpenResult::Unusable;
      reason = loadReason;
    }
    values.clear();
    if (!fs::exists(file, ec)) {
      retry = Retry::Create;
      Log::Error("Save file " + file.string() + " cannot be created (" + reason +
                 "); progress is kept in memory and saved once the file can be made");
      return;
    }
    if (result == OpenResult::Unusable) {
      Log::Error("Save file " + file.string() + " cannot be used (" + reason +
                 "); progress is kept in memory only and the file is left untouched");
      return;
    }
    std::string renameError;
    if (!SetAside(renameError)) {
      Log::Error("Save file " + file.string() + " is damaged (" + reason +
                 ") and cannot be set aside (" + renameError +
                 "); progress is kept in memory only and the file is left untouched");
      return;
    }
    Log::Error("Save file " + file.string() + " is damaged (" + reason + "); set aside as " +
               damaged.string() + ", starting a fresh save");
    std::string freshReason;
    if (TryOpen(freshReason) != OpenResult::Ok) {
      Log::Error("Save file " + file.string() + " cannot be created (" + freshReason +
                 "); progress is kept in memory only");
    }
  }

  bool WriteDirty(Failure& failure) {
    if (!Run(begin, failure)) return false;
    bool ok = !clearAll || Run(eraseAll, failure);
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
      const std::string& key = *it;
      auto found = values.find(key);
      if (found == values.end()) {
        sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        ok = Run(erase, failure);
        continue;
      }
      const StoredValue& v = found->second;
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (v.kind == StoredValue::Kind::Int) {
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, v.intValue);
        sqlite3_bind_null(upsert, 4);
      } else {
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_null(upsert, 3);
        sqlite3_bind_double(upsert, 4, v.floatValue);
      }
      ok = Run(upsert, failure);
    }
    if (ok) ok = Run(commit, failure);
    if (!ok && !sqlite3_get_autocommit(db)) Exec("ROLLBACK");
    return ok;
  }

  // Tries to get a writable file for a store that has none; true when it has one now. The
  // values in memory stay as they are: they are what the player has.
  bool Reopen() {
    std::error_code ec;
    if (retry == Retry::Create && fs::exists(file, ec)) {
      // Someone else made a file meanwhile; it is not ours to overwrite.
      retry = Retry::None;
      return false;
    }
    fs::create_directories(folder, ec);
    if (ec) return false;
    detail::ValueTable kept = values;
    std::string reason;
    const bool opened = TryOpen(reason) == OpenResult::Ok;
    values = std::move(kept);
    if (!opened) return false;
    if (retry == Retry::Create) {
      // A fresh file holds nothing yet: everything in memory is a change to it.
      for (const auto& entry : values) MarkDirty(entry.first);
    }
    Log::Info("Saving works again: " + file.string() + " can be written; the progress kept in " +
              "memory is saved now");
    readOnly = false;
    retry = Retry::None;
    failedCommits = 0;
    reported = Reported::Nothing;
    return true;
  }

  // About ten seconds of frames with changes waiting between two tries to reopen.
  static constexpr int kReopenEvery = 600;

  void Commit(bool closing = false) {
    if (dirty.empty() && !clearAll) return;
    if (!db && retry != Retry::None) {
      if (!closing && ++waitingCommits < kReopenEvery) return;
      waitingCommits = 0;
      if (!Reopen()) return;
    }
    if (readOnly) return;
    Failure failure;
    if (!db) {
      failure = {SQLITE_CANTOPEN, "the save file is not open"};
    } else if (!WriteDirty(failure) && (failure.code & 0xff) == SQLITE_FULL) {
      // Every try grows the log and only a checkpoint gives its space back; without one the
      // log would take whatever room the player frees before the next try could use it.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    if (failure.code == SQLITE_OK) {
      if (failedCommits > 0) {
        Log::Info("Saving works again: progress saved to " + file.string() + " after " +
                  std::to_string(failedCommits) + " failed attempt(s)");
      }
      failedCommits = 0;
      reported = Reported::Nothing;
      dirty.clear();
      clearAll = false;
      return;
    }
    ++failedCommits;
    const bool full = (failure.code & 0xff) == SQLITE_FULL;
    const Reported kind = full ? Reported::DiskFull : Reported::Error;
    if (reported == kind) return;
    reported = kind;
    if (full) {
      // Nothing is lost while the game runs, so this is not an error.
      Log::Warning("Saving failed: the disk is full; progress will be saved when there is room (" +
                   file.string() + ")");
    } else {
      Log::Error("Save file " + file.string() + " commit failed (" + failure.message + "); " +
                 std::to_string(dirtyCount()) + " change(s) kept in memory for the next try");
    }
  }

  size_t dirtyCount() const { return dirty.size() + (clearAll ? 1 : 0); }
};

SqliteStore::SqliteStore(fs::path folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
  impl_->file = impl_->folder / kFileName;
  impl_->Open();
}

SqliteStore::~SqliteStore() {
  // The last chance to save what a store that could not write holds.
  impl_->Commit(/*closing=*/true);
  // A store that never had a file, or could only read one, said so when it opened.
  if (impl_->db && impl_->dirtyCount() > 0) {
    Log::Error("Save file " + impl_->file.string() + ": " + std::to_string(impl_->dirtyCount()) +
               " change(s) could not be saved and are lost");
  }
}

fs::path SqliteStore::DefaultFolder() {
  auto env = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
  };
  fs::path folder;
  if (const char* dir = env("SHIFTCITY_SAVE_DIR")) {
    folder = dir;
  } else if (const char* data = env("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
    folder = fs::path(data) / "shiftcity";
  } else if (const char* home = env("HOME")) {
    folder = fs::path(home) / ".local" / "share" / "shiftcity";
  } else {
    folder = fs::current_path() / "shiftcity-save";
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Log::Error("Save folder " + folder.string() + " cannot be created: " + ec.message());
  return folder;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  return detail::ReadInt(impl_->values, key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int value) {
  detail::Upsert(impl_->values, key) = {StoredValue::Kind::Int, value, 0.f};
  impl_->MarkDirty(key);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) {
  return detail::ReadFloat(impl_->values, key, defaultValue);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  if (!IsStorable(key, value)) return;
  detail::Upsert(impl_->values, key) = {StoredValue::Kind::Float, 0, value};
  impl_->MarkDirty(key);
}

bool SqliteStore::HasKey(std::string_view key) {
  return impl_->values.find(key) != impl_->values.end();
}

void SqliteStore::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  impl_->MarkDirty(key);
}

void SqliteStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->clearAll = true;
}

void SqliteStore::Commit() { impl_->Commit(); }

std::vector<SavedValue> SqliteStore::Snapshot() const { return detail::SnapshotOf(impl_->values); }

const fs::path& SqliteStore::path() const { return impl_->file; }
bool SqliteStore::isOpen() const { return impl_->db != nullptr; }
bool SqliteStore::readOnly() const { return impl_->readOnly; }
const fs::path& SqliteStore::damagedPath() const { return impl_->damaged; }
size_t SqliteStore::dirtyCount() const { return impl_->dirtyCount(); }

}  // namespace sc
