#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace sc {
namespace {

// Sits right before the payload. The mark is a value malloc's own chunk header (a size with
// flag bits) never takes, so a foreign pointer is told apart by reading the 8 bytes before it.
struct Header {
  uint32_t sizeClass;
  uint32_t owner;  // the id of the pool whose counts include the block
  uint64_t mark;
};
static_assert(sizeof(Header) == BlockPool::kHeader);

constexpr uint64_t kMark = 0xB10C9001C0DE5EA1ull;

std::atomic<uint32_t> g_nextPoolId{1};

Header* HeaderOf(void* payload) {
  return reinterpret_cast<Header*>(static_cast<char*>(payload) - sizeof(Header));
}

size_t ClassSize(int c) { return BlockPool::kMinBlock << c; }

}  // namespace

int BlockPool::ClassOf(size_t size) {
  if (size > kMaxBlock) return -1;
  int c = 0;
  while (ClassSize(c) < size) ++c;
  return c;
}

// The 8 bytes before a foreign block are its allocator's own chunk header: always mapped, but
// AddressSanitizer keeps them as a redzone, so the one read here is left out of its checks.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
bool BlockPool::Owns(const void* p) {
  if (!p) return false;
  uint64_t mark;
  std::memcpy(&mark, static_cast<const char*>(p) - sizeof(uint64_t), sizeof(mark));
  return mark == kMark;
}

void* BlockPool::Allocate(size_t size) {
  const int c = ClassOf(size ? size : 1);
  if (c >= 0) {
    std::lock_guard<std::mutex> hold(lock_);
    if (FreeBlock* b = free_[static_cast<size_t>(c)]) {
      free_[static_cast<size_t>(c)] = b->next;
      --freeCount_[static_cast<size_t>(c)];
      ++stats_.reused;
      ++stats_.live;
      ++liveCount_[static_cast<size_t>(c)];
      stats_.bytesKept -= ClassSize(c);
      return b;
    }
  }
  const size_t payload = c >= 0 ? ClassSize(c) : size;
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + payload));
  if (!h) return nullptr;
  h->sizeClass = c >= 0 ? static_cast<uint32_t>(c) : kLarge;
  h->owner = id_;
  h->mark = kMark;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ++stats_.systemAllocations;
    ++stats_.live;
    if (c >= 0) ++liveCount_[static_cast<size_t>(c)];
  }
  return h + 1;
}

void BlockPool::Free(void* p) {
  if (!p) return;
  if (!Owns(p)) {
    std::free(p);
    return;
  }
  Header* h = HeaderOf(p);
  std::lock_guard<std::mutex> hold(lock_);
  --stats_.live;
  if (h->sizeClass == kLarge) {
    h->mark = 0;
    std::free(h);
    return;
  }
  const size_t c = h->sizeClass;
  if (h->owner == id_) {
    --liveCount_[c];
  } else {
    h->owner = id_;  // another pool's block is kept here from now on; its count is not ours
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = free_[c];
  free_[c] = b;
  ++freeCount_[c];
  stats_.bytesKept += ClassSize(static_cast<int>(c));
}

void BlockPool::Reserve(size_t size, size_t count) {
  const int c = ClassOf(size ? size : 1);
  if (c < 0) return;
  const size_t k = static_cast<size_t>(c);
  std::lock_guard<std::mutex> hold(lock_);
  while (freeCount_[k] < count) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + ClassSize(c)));
    if (!h) return;
    h->sizeClass = static_cast<uint32_t>(c);
    h->owner = id_;
    h->mark = kMark;
    ++stats_.systemAllocations;
    auto* b = reinterpret_cast<FreeBlock*>(h + 1);
    b->next = free_[k];
    free_[k] = b;
    ++freeCount_[k];
    stats_.bytesKept += ClassSize(c);
  }
}

void BlockPool::Trim() {
  std::lock_guard<std::mutex> hold(lock_);
  for (FreeBlock*& head : free_) {
    while (head) {
      FreeBlock* next = head->next;
      Header* h = HeaderOf(head);
      h->mark = 0;
      std::free(h);
      head = next;
    }
  }
  freeCount_.fill(0);
  stats_.bytesKept = 0;
}

BlockPool::BlockPool(const char* name) : name_(name), id_(g_nextPoolId.fetch_add(1)) {}

BlockPool::~BlockPool() { Trim(); }

size_t BlockPool::liveBlocks(size_t size) const {
  const int c = ClassOf(size ? size : 1);
  if (c < 0) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  return liveCount_[static_cast<size_t>(c)];
}

BlockPool::Stats BlockPool::stats() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stats_;
}

}  // namespace sc
