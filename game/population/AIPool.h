#pragma once
// The pool of one pack's items: hands out hidden items for reuse and takes them back.
//
//   auto pool = std::make_shared<AIPool>(create, onGet, onRelease, onDestroy, 40);
//   pool->Warm(40);             // during loading: 40 items created, hidden and kept
//   AIItem* car = pool->Get();  // a kept item (or a new one), placed and shown by onGet
//   pool->Release(car);         // hidden by onRelease and kept again
//
// Unlike the engine's generic pool it knows what each of its items is doing, because items are
// handed back from many places at once (their own distance rule, a strike's delayed death, a
// transformable giving its root back while the pool is being emptied):
//   - an item that is already kept, already discarded, or not this pool's is refused without
//     effect, so no item is ever kept twice;
//   - an item that is destroyed, kept or out, leaves the pool at once (AIItem's destructor
//     tells it), so no dead object is ever kept and the count of items out stays true;
//   - once disposed the pool keeps nothing: an item handed back is hidden and discarded.
// The pool is shared: the pack owns it and each item holds a weak handle, so an item outliving
// its pack (a scene being torn down in any order) finds no pool and only hides itself.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

namespace sc {

class AIItem;

class AIPool : public std::enable_shared_from_this<AIPool> {
 public:
  using Create = std::function<AIItem*()>;
  using Action = std::function<void(AIItem*)>;

  // `maxSize` is the most items kept at once; at least 1.
  AIPool(Create create, Action onGet, Action onRelease, Action onDestroy, int maxSize);
  ~AIPool();
  AIPool(const AIPool&) = delete;
  AIPool& operator=(const AIPool&) = delete;

  // Creates items and keeps them (hidden, through onRelease) until `count` are kept or the
  // kept-item limit is reached. Returns how many were created; fewer when `create` fails.
  int Warm(int count);
  // The most recently kept item, else a new one from `create`; then onGet. Null when the pool
  // is disposed or `create` gives nothing.
  AIItem* Get();
  // onRelease, then keeps the item (or discards it through onDestroy once maxSize are kept, or
  // when the pool is disposed). Refused without effect for an item that is not out of this
  // pool. True when the item was taken back.
  bool Release(AIItem* item);
  // Discards every kept item (onDestroy). Items out stay counted and may come back.
  void Clear();
  // Clear, and from now on keep nothing and create nothing.
  void Dispose();

  // Whether `item` was handed out by this pool and not given back.
  bool IsOut(const AIItem* item) const;
  bool IsKept(const AIItem* item) const;
  bool disposed() const { return disposed_; }
  int countActive() const { return out_; }
  int countInactive() const { return static_cast<int>(kept_.size()); }
  int countAll() const { return out_ + countInactive(); }
  int maxSize() const { return maxSize_; }

 private:
  friend class AIItem;
  // An item of this pool is being destroyed.
  void Forget(AIItem* item);
  void Discard(AIItem* item);
  AIItem* Adopt(AIItem* item);

  Create create_;
  Action onGet_, onRelease_, onDestroy_;
  // Raw pointers are safe: a kept item removes itself from here before its memory goes.
  std::vector<AIItem*> kept_;
  int out_ = 0;
  int maxSize_;
  bool disposed_ = false;
};

}  // namespace sc
