#pragma once
// A SQLite VFS over the default one that a test switches into the failures of a player's disk,
// without touching the real disk: a full disk, a failing write, a read-only file or folder.
// While alive it is the default VFS, so every connection opened meanwhile goes through it; it
// must outlive them. One at a time, used from the test's thread.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace sc::testing {

class FaultVfs {
 public:
  // Writes that would grow a file fail with SQLITE_FULL; writes inside a file and shrinking it
  // still work, as on a real full disk.
  bool diskFull = false;
  // Every write fails with this code (SQLITE_OK: none does).
  int writeError = SQLITE_OK;
  // Database files open read-only, as a file without write permission does.
  bool readOnlyFile = false;
  // No new file can be created beside the database (its -wal, -shm, journal), as in a folder
  // without write permission; existing files open as usual.
  bool readOnlyFolder = false;
  // Writes refused so far, so a test can tell its fault was actually hit.
  int refusedWrites = 0;

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    shim_.vfs = *real_;
    shim_.vfs.zName = "sc-fault";
    shim_.vfs.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    shim_.vfs.xOpen = &Open;
    shim_.owner = this;
    EXPECT_EQ(sqlite3_vfs_register(&shim_.vfs, 1), SQLITE_OK);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&shim_.vfs);
    sqlite3_vfs_register(real_, 1);
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  struct Shim {
    sqlite3_vfs vfs;  // first, so SQLite's pointer to it is a pointer to the Shim
    FaultVfs* owner;
  };
  // The real VFS's file follows this header in the memory SQLite allocates.
  struct File {
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    FaultVfs* self = reinterpret_cast<Shim*>(vfs)->owner;
    File* file = Of(out);
    file->base.pMethods = nullptr;
    file->owner = self;
    if (self->readOnlyFolder && name && (flags & SQLITE_OPEN_CREATE) && access(name, F_OK) != 0) {
      // What the unix VFS answers when EACCES stops it creating a file.
      const int journals = SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL;
      return flags & journals ? SQLITE_READONLY_DIRECTORY : SQLITE_CANTOPEN;
    }
    if (self->readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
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

  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    FaultVfs* self = Of(f)->owner;
    sqlite3_file* real = Real(f);
    int refusal = self->writeError;
    if (refusal == SQLITE_OK && self->diskFull) {
      sqlite3_int64 size = 0;
      if (real->pMethods->xFileSize(real, &size) == SQLITE_OK && offset + amount > size) {
        refusal = SQLITE_FULL;
      }
    }
    if (refusal != SQLITE_OK) {
      ++self->refusedWrites;
      return refusal;
    }
    return real->pMethods->xWrite(real, data, amount, offset);
  }

  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    FaultVfs* self = Of(f)->owner;
    sqlite3_file* real = Real(f);
    sqlite3_int64 current = 0;
    if (self->diskFull && real->pMethods->xFileSize(real, &current) == SQLITE_OK &&
        size > current) {
      ++self->refusedWrites;
      return SQLITE_FULL;
    }
    return real->pMethods->xTruncate(real, size);
  }

  // Everything else goes straight to the real file.
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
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
  // No memory-mapped reads: every access goes through Read and Write above.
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
};

}  // namespace sc::testing
