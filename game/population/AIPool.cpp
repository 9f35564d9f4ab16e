#include "game/population/AIPool.h"

#include <algorithm>
#include <utility>

#include "game/population/AIItem.h"

namespace sc {

AIPool::AIPool(Create create, Action onGet, Action onRelease, Action onDestroy, int maxSize)
    : create_(std::move(create)),
      onGet_(std::move(onGet)),
      onRelease_(std::move(onRelease)),
      onDestroy_(std::move(onDestroy)),
      maxSize_(std::max(maxSize, 1)) {
  kept_.reserve(static_cast<size_t>(maxSize_));
}

AIPool::~AIPool() { Dispose(); }

AIItem* AIPool::Adopt(AIItem* item) {
  if (!item) return nullptr;
  item->pool = weak_from_this();
  item->pooled_ = AIItem::Pooled::Out;
  ++out_;
  return item;
}

int AIPool::Warm(int count) {
  int made = 0;
  while (!disposed_ && countInactive() < std::min(count, maxSize_)) {
    AIItem* item = create_ ? create_() : nullptr;
    if (!Adopt(item)) break;
    ++made;
    Release(item);
  }
  return made;
}

AIItem* AIPool::Get() {
  if (disposed_) return nullptr;
  AIItem* item = nullptr;
  if (!kept_.empty()) {
    item = kept_.back();
    kept_.pop_back();
    item->pooled_ = AIItem::Pooled::Out;
    ++out_;
  } else {
    item = Adopt(create_ ? create_() : nullptr);
    if (!item) return nullptr;
  }
  // Marked out before onGet runs, so that anything it triggers sees a consistent pool.
  if (onGet_) onGet_(item);
  return item;
}

bool AIPool::IsOut(const AIItem* item) const {
  return item && item->pooled_ == AIItem::Pooled::Out && item->pool.lock().get() == this;
}

bool AIPool::IsKept(const AIItem* item) const {
  return item && item->pooled_ == AIItem::Pooled::Kept && item->pool.lock().get() == this;
}

bool AIPool::Release(AIItem* item) {
  if (!IsOut(item)) return false;
  --out_;
  // The state changes first: onRelease hides the object, and the hooks that runs may hand the
  // same item back again, which must then find it taken back already.
  const bool keep = !disposed_ && countInactive() < maxSize_;
  item->pooled_ = keep ? AIItem::Pooled::Kept : AIItem::Pooled::No;
  if (keep) kept_.push_back(item);
  if (onRelease_) onRelease_(item);
  if (!keep) Discard(item);
  return true;
}

void AIPool::Discard(AIItem* item) {
  item->pool.reset();
  if (onDestroy_) onDestroy_(item);
}

void AIPool::Clear() {
  // Items handed back while the kept ones are discarded land in the fresh list (or, once
  // disposed, are discarded themselves). References, not pointers: discarding one item may
  // destroy another at once.
  std::vector<Ref<AIItem>> doomed(kept_.begin(), kept_.end());
  kept_.clear();
  for (const Ref<AIItem>& item : doomed) item->pooled_ = AIItem::Pooled::No;
  for (const Ref<AIItem>& item : doomed)
    if (item) Discard(item.get());
}

void AIPool::Dispose() {
  disposed_ = true;
  Clear();
}

void AIPool::Forget(AIItem* item) {
  if (item->pooled_ == AIItem::Pooled::Out) {
    --out_;
  } else if (item->pooled_ == AIItem::Pooled::Kept) {
    auto it = std::find(kept_.begin(), kept_.end(), item);
    if (it != kept_.end()) kept_.erase(it);
  }
  item->pooled_ = AIItem::Pooled::No;
}

}  // namespace sc
