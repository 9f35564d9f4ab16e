#pragma once
// A thread-safe allocator that keeps the memory it hands out. Blocks are sorted into size
// classes (powers of two from 16 bytes to 1 MiB); a freed block goes onto its class's free list
// and is handed out again, never back to the system. A library that allocates and frees the
// same sizes every step therefore stops calling malloc once its peak use has been reached.
// Blocks above the largest class go to malloc and free directly.
//
// Every block carries a 16-byte header that marks it as this pool's. Free passes any pointer
// without that mark to std::free, so a library whose allocator is switched to a pool after it
// has already allocated (a block from before the switch, freed after it) stays sound.
//
//   static BlockPool pool("Bullet");
//   void* p = pool.Allocate(200);  // a 256-byte block, from malloc the first time
//   pool.Free(p);                  // kept
//   void* q = pool.Allocate(180);  // the same block again, no malloc
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace sc {

class BlockPool {
 public:
  static constexpr size_t kMinBlock = 16;
  static constexpr size_t kMaxBlock = size_t{1} << 20;
  static constexpr size_t kHeader = 16;  // keeps every payload 16-byte aligned

  struct Stats {
    uint64_t systemAllocations = 0;  // blocks taken from malloc (pooled or large)
    uint64_t reused = 0;             // allocations served from a free list
    uint64_t live = 0;               // blocks handed out and not freed
    size_t bytesKept = 0;            // payload bytes sitting on the free lists
  };

  explicit BlockPool(const char* name);
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  // Kept blocks are returned to the system. A pool a library allocates from must outlive
  // every block it handed out: such pools are made once and never destroyed.
  ~BlockPool();

  // At least `size` bytes, 16-byte aligned; null only when the system is out of memory.
  void* Allocate(size_t size);
  // Null is ignored.
  void Free(void* p);
  // Returns every kept block to the system (blocks out are untouched).
  void Trim();
  // Takes blocks from the system until at least `count` blocks of the class that serves `size`
  // are kept, so that a library's peaks in play are met from the pool. Sizes above the largest
  // class are ignored.
  void Reserve(size_t size, size_t count);

  Stats stats() const;
  // Blocks of the class that serves `size` handed out and not freed (0 above the largest).
  size_t liveBlocks(size_t size) const;
  const char* name() const { return name_; }

  // Whether `p` was handed out by a BlockPool (any pool).
  static bool Owns(const void* p);

 private:
  static constexpr int kClasses = 17;  // 16 B .. 1 MiB
  static constexpr uint32_t kLarge = 0xFFFFu;
  static int ClassOf(size_t size);

  struct FreeBlock {
    FreeBlock* next;
  };

  const char* name_;
  const uint32_t id_;
  mutable std::mutex lock_;
  std::array<FreeBlock*, kClasses> free_{};
  std::array<size_t, kClasses> freeCount_{};
  std::array<size_t, kClasses> liveCount_{};
  Stats stats_;
};

}  // namespace sc
