/*
 * Runs timed notifications on a small pool of threads, each with its own heap ordered by due time.
 * Schedule puts an item in the heap its strand maps to, and Publish moves the clock that lets
 * workers take items from the front. One mutex guards the heaps, the clock and the counters, and
 * it is released while a notification runs, so notifications may schedule more. Changing the
 * thread count stops all workers, redistributes the items and starts new ones.
 */
#include "engine/services/ads/detail/AdDelivery.h"

#include <algorithm>
#include <utility>

namespace sc::detail {

namespace {
// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest there. At equal due times, order 3 comes out before order 5.
bool Later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}
}  // namespace

AdDelivery::AdDelivery() { threads(1); }

AdDelivery::~AdDelivery() {
  Stop();
  std::lock_guard guard(lock_);
  queues_.clear();
}

void AdDelivery::threads(int n) {
  n = std::clamp(n, 1, 16);
  if (static_cast<int>(workers_.size()) == n) return;
  Stop();
  std::lock_guard guard(lock_);
  std::vector<Item> all;
  for (auto& q : queues_)
    for (auto& item : q) all.push_back(std::move(item));
  queues_.assign(static_cast<size_t>(n), {});
  for (auto& item : all) {
    // Strand 7 sits in queue 1 with three workers and in queue 3 with four. Items keep their order
    // number, so ties still resolve in scheduling order after the move.
    auto& q = queues_[item.strand % queues_.size()];
    q.push_back(std::move(item));
    std::push_heap(q.begin(), q.end(), Later<Item, Item>);
  }
  for (int i = 0; i < n; ++i) workers_.emplace_back([this, i] { Work(static_cast<size_t>(i)); });
}

int AdDelivery::threads() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(queues_.size());
}

void AdDelivery::Schedule(uint64_t strand, double due, Notification fn) {
  if (!fn) return;
  {
    std::lock_guard guard(lock_);
    if (queues_.empty()) return;  // stopped for good (process exit)
    auto& q = queues_[strand % queues_.size()];
    q.push_back({due, nextOrder_++, strand, std::move(fn)});
    std::push_heap(q.begin(), q.end(), Later<Item, Item>);
  }
  // Wakes all workers, because only the one that owns this queue can take the item and notify_one
  // might pick another.
  wake_.notify_all();
}

double AdDelivery::now() const {
  std::lock_guard guard(lock_);
  return now_;
}

bool AdDelivery::AnyDue() const {
  for (const auto& q : queues_)
    if (!q.empty() && q.front().due <= now_) return true;
  return false;
}

bool AdDelivery::MayDeliver(size_t index) const {
  const auto& q = queues_[index];
  return (!gated_ || open_) && !q.empty() && q.front().due <= now_;
}

// With wait, the caller blocks while notifications run on the workers, so it must not hold a lock
// that one of them needs.
void AdDelivery::Publish(double realNow, bool wait) {
  std::unique_lock guard(lock_);
  now_ = realNow;
  gated_ = wait;
  open_ = wait;
  wake_.notify_all();
  if (!wait) return;
  // A running notification may schedule more for this time; they are delivered before the
  // gate closes.
  done_.wait(guard, [this] { return !AnyDue() && running_ == 0; });
  open_ = false;
}

void AdDelivery::Clear(double realNow) {
  std::unique_lock guard(lock_);
  for (auto& q : queues_) q.clear();
  now_ = realNow;
  // Must not be called from a notification, which would count itself in running_ and wait forever.
  done_.wait(guard, [this] { return running_ == 0; });
  delivered_ = 0;
}

bool AdDelivery::idle() const { return pending() == 0; }

size_t AdDelivery::pending() const {
  std::lock_guard guard(lock_);
  size_t n = running_;
  for (const auto& q : queues_) n += q.size();
  return n;
}

uint64_t AdDelivery::delivered() const {
  std::lock_guard guard(lock_);
  return delivered_;
}

void AdDelivery::Work(size_t index) {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return stopping_ || MayDeliver(index); });
    if (stopping_) return;
    auto& q = queues_[index];
    std::pop_heap(q.begin(), q.end(), Later<Item, Item>);
    Item item = std::move(q.back());
    q.pop_back();
    // Raised under the same lock as the pop, so Publish cannot see an empty queue and no running
    // work while this item is in between.
    ++running_;
    guard.unlock();
    item.fn();
    item.fn = nullptr;  // the notification's captures die off the lock as well
    guard.lock();
    --running_;
    ++delivered_;
    done_.notify_all();
  }
}

void AdDelivery::Stop() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without holding lock_, which a worker needs to finish its current notification. Queued
  // items stay in their heaps.
  for (auto& w : workers_) w.join();
  workers_.clear();
  std::lock_guard guard(lock_);
  // Lowered again so that workers started later do not exit at once.
  stopping_ = false;
}

}  // namespace sc::detail
