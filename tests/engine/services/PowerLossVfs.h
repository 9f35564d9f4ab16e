#pragma once
// A SQLite VFS over the default one that simulates a power cut the way SQLite's own crash tests
// do: from a chosen moment on nothing more reaches the disk, and every write not yet synced is
// thrown away, as a disk cache that lost power throws it away. Syncs are only bookkept (the
// real disk is never flushed), so a test can cut the power thousands of times in a few seconds.
//
// While alive it is the default VFS; it must outlive every connection opened meanwhile. Usage:
// set crashAt, run the workload until crashed(), close every connection, then PowerCut() to
// leave the files as the disk would hold them after the machine came back. One at a time.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace sc::testing {

class PowerLossVfs {
 public:
  // The write, truncate or sync with this number (counted from 1) is the first that is lost;
  // 0: the power never fails.
  long crashAt = 0;
  long operations() const { return operations_; }
  long syncs() const { return syncs_; }
  bool crashed() const { return crashed_; }

  PowerLossVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    shim_.vfs = *real_;
    shim_.vfs.zName = "sc-power-loss";
    shim_.vfs.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    shim_.vfs.xOpen = &Open;
    shim_.vfs.xDelete = &Delete;
    shim_.owner = this;
    EXPECT_EQ(sqlite3_vfs_register(&shim_.vfs, 1), SQLITE_OK);
  }
  ~PowerLossVfs() {
    sqlite3_vfs_unregister(&shim_.vfs);
    sqlite3_vfs_register(real_, 1);
  }
  PowerLossVfs(const PowerLossVfs&) = delete;
  PowerLossVfs& operator=(const PowerLossVfs&) = delete;

  // Puts every file back as it was at its last sync (a file never synced since it was created
  // is gone) and removes the -shm files, which live in memory. Call once every connection is
  // closed.
  void PowerCut() {
    crashed_ = true;
    for (auto& [name, state] : files_) {
      if (!state.dirty) continue;
      std::error_code ec;
      if (!state.synced) {
        std::filesystem::remove(name, ec);
      } else {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(state.synced->data(), static_cast<std::streamsize>(state.synced->size()));
      }
      state.dirty = false;
    }
    for (const auto& [name, state] : files_) {
      std::error_code ec;
      std::filesystem::remove(name + "-shm", ec);
    }
  }

 private:
  // What the disk holds of a file for certain: its content at the last sync, or nothing.
  struct FileState {
    bool dirty = false;                 // written since the last sync
    std::optional<std::string> synced;  // content at the last sync; nullopt: not on the disk
  };

  struct Shim {
    sqlite3_vfs vfs;  // first, so SQLite's pointer to it is a pointer to the Shim
    PowerLossVfs* owner;
  };
  struct File {
    sqlite3_file base;
    PowerLossVfs* owner;
    const char* name;  // SQLite keeps the name alive while the file is open; null: a temp file
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  static std::optional<std::string> ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Counts one operation that changes the disk; false when it is lost to the power cut.
  bool Survives() {
    if (crashed_) return false;
    ++operations_;
    if (crashAt > 0 && operations_ >= crashAt) {
      crashed_ = true;
      return false;
    }
    return true;
  }

  // Before a file changes: remember what the disk holds of it for certain.
  void Touch(const char* name) {
    if (!name) return;
    FileState& state = files_[name];
    if (state.dirty) return;
    state.synced = ReadAll(name);
    state.dirty = true;
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    PowerLossVfs* self = reinterpret_cast<Shim*>(vfs)->owner;
    File* file = Of(out);
    file->base.pMethods = nullptr;
    file->owner = self;
    file->name = name;
    if (name && (flags & SQLITE_OPEN_CREATE) && access(name, F_OK) != 0) {
      if (self->crashed_) return SQLITE_CANTOPEN;
      // A file created now is not on the disk for certain until it is synced.
      FileState& state = self->files_[name];
      if (!state.dirty) state = FileState{true, std::nullopt};
    }
    sqlite3_file* real = file->real();
    int rc = self->real_->xOpen(self->real_, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
      if (real->pMethods) real->pMethods->xClose(real);
      return rc;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Delete(sqlite3_vfs* vfs, const char* name, int) {
    PowerLossVfs* self = reinterpret_cast<Shim*>(vfs)->owner;
    if (!self->Survives()) return SQLITE_IOERR_DELETE;
    // A delete is taken as reaching the disk at once: SQLite deletes a -wal only after its
    // content is safely in the database.
    self->files_.erase(name);
    return self->real_->xDelete(self->real_, name, /*syncDir=*/0);
  }

  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File* file = Of(f);
    if (!file->owner->Survives()) return SQLITE_IOERR_WRITE;
    file->owner->Touch(file->name);
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
  }

  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = Of(f);
    if (!file->owner->Survives()) return SQLITE_IOERR_TRUNCATE;
    file->owner->Touch(file->name);
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }

  static int Sync(sqlite3_file* f, int) {
    File* file = Of(f);
    PowerLossVfs* self = file->owner;
    if (!self->Survives()) return SQLITE_IOERR_FSYNC;
    ++self->syncs_;
    if (file->name) self->files_[file->name].dirty = false;
    return SQLITE_OK;
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  }
  // No memory-mapped reads or writes: every change goes through Write above.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods kMethods = {
      .iVersion = 3,
      .xClose = &Close,
      .xRead = &Read,
      .xWrite = &Write,
      .xTruncate = &Truncate,
      .xSync = &Sync,
      .xFileSize = &FileSize,
      .xLock = &Lock,
      .xUnlock = &Unlock,
      .xCheckReservedLock = &CheckReservedLock,
      .xFileControl = &FileControl,
      .xSectorSize = &SectorSize,
      .xDeviceCharacteristics = &DeviceCharacteristics,
      .xShmMap = &ShmMap,
      .xShmLock = &ShmLock,
      .xShmBarrier = &ShmBarrier,
      .xShmUnmap = &ShmUnmap,
      .xFetch = &Fetch,
      .xUnfetch = &Unfetch,
  };

  sqlite3_vfs* real_ = nullptr;
  Shim shim_{};
  std::map<std::string, FileState> files_;
  long operations_ = 0;
  long syncs_ = 0;
  bool crashed_ = false;
};

}  // namespace sc::testing
