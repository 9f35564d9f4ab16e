#pragma once
// A pool of reusable items with optional actions on take, give-back and discard.
//
// T is value-like: cheap to copy and compared with ==, such as a raw pointer, a Ref<T> or a
// small handle. The pool keeps given-back items and hands the most recently given back out
// first; it owns nothing beyond what `onDiscard` releases. Main thread only.
//
//   ObjectPool<Ref<GameObject>> pool(
//       [&] { return Ref<GameObject>(Instantiate(prefab)); },
//       [](Ref<GameObject> go) { go->SetActive(true); },
//       [](Ref<GameObject> go) { go->SetActive(false); },
//       [](Ref<GameObject> go) { Destroy(go); });
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sc {

template <class T>
class ObjectPool {
 public:
  using Create = std::function<T()>;
  using Action = std::function<void(T)>;

  // `create` is required and maxSize must be positive (std::invalid_argument otherwise).
  // defaultCapacity only reserves room; nothing is created up front. collectionCheck makes
  // Release look for the item among the kept ones (linear in countInactive()).
  explicit ObjectPool(Create create, Action onTake = {}, Action onGiveBack = {},
                      Action onDiscard = {}, bool collectionCheck = true, int defaultCapacity = 10,
                      int maxSize = 10000)
      : create_(std::move(create)),
        onTake_(std::move(onTake)),
        onGiveBack_(std::move(onGiveBack)),
        onDiscard_(std::move(onDiscard)),
        collectionCheck_(collectionCheck),
        maxSize_(maxSize) {
    if (!create_) throw std::invalid_argument("ObjectPool: the create action is required");
    if (maxSize <= 0) throw std::invalid_argument("ObjectPool: maxSize must be positive");
    kept_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize)));
  }

  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  // Kept items are discarded; items still out are left to their holders.
  ~ObjectPool() { Clear(); }

  // A kept item if there is one, else a new one from `create`; then `onTake`.
  T Get() {
    if (kept_.empty()) {
      T item = create_();
      ++countAll_;
      if (onTake_) onTake_(item);
      return item;
    }
    T item = std::move(kept_.back());
    kept_.pop_back();
    if (onTake_) onTake_(item);
    return item;
  }

  // Runs `onGiveBack`, then keeps the item, or discards it (`onDiscard`) when maxSize items
  // are kept already. An item that is already kept is reported and ignored (collectionCheck).
  void Release(T item) {
    if (collectionCheck_ && std::find(kept_.begin(), kept_.end(), item) != kept_.end()) {
      Log::Error("ObjectPool: an item was given back that is already in the pool; ignored");
      return;
    }
    if (onGiveBack_) onGiveBack_(item);
    if (static_cast<int>(kept_.size()) < maxSize_) {
      kept_.push_back(std::move(item));
    } else {
      --countAll_;
      if (onDiscard_) onDiscard_(std::move(item));
    }
  }

  // Discards every kept item. Items that are out stay counted and may still be given back.
  void Clear() {
    std::vector<T> doomed;
    doomed.swap(kept_);
    countAll_ -= static_cast<int>(doomed.size());
    if (onDiscard_) {
      for (T& item : doomed) onDiscard_(std::move(item));
    }
  }
  void Dispose() { Clear(); }

  // Items created and not discarded.
  int countAll() const { return countAll_; }
  // Items handed out and not given back.
  int countActive() const { return countAll_ - countInactive(); }
  // Items kept, ready for Get.
  int countInactive() const { return static_cast<int>(kept_.size()); }

 private:
  Create create_;
  Action onTake_, onGiveBack_, onDiscard_;
  std::vector<T> kept_;
  int countAll_ = 0;
  bool collectionCheck_;
  int maxSize_;
};

}  // namespace sc
