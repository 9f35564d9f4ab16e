#pragma once
// Worker-thread delivery of a simulator's notifications, timed by the engine's real clock.
//
// Notifications are scheduled for an engine real time; the clock a worker compares against is
// the one the main thread publishes each frame (workers may not read the engine's clocks).
// A notification runs on the worker of its strand (strand % threads), so the notifications of
// one advert arrive in order, earliest due first, equal due times in scheduling order.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sc::detail {

class AdDelivery {
 public:
  using Notification = std::function<void()>;

  // Starts with one worker.
  AdDelivery();
  ~AdDelivery();
  AdDelivery(const AdDelivery&) = delete;
  AdDelivery& operator=(const AdDelivery&) = delete;

  // Main thread. Restarts the workers with `n` threads (pending notifications are kept).
  void threads(int n);
  int threads() const;

  // Any thread.
  void Schedule(uint64_t strand, double due, Notification fn);
  // The engine real time last published.
  double now() const;

  // Main thread, once per frame: publishes the real time. With `wait` (lockstep), workers
  // deliver only inside this call, which returns once every notification due by `realNow`
  // (including those they schedule for that time) has run; the rest of the frame sees no
  // delivery at all, so runs repeat exactly.
  void Publish(double realNow, bool wait);

  // Drops the pending notifications, waits for running ones to end and zeroes the delivered
  // count; the clock goes back to `realNow`.
  void Clear(double realNow);
  // No notification is pending or running.
  bool idle() const;
  // Pending notifications plus the running ones.
  size_t pending() const;
  // Notifications delivered since start-up or the last Clear.
  uint64_t delivered() const;

 private:
  struct Item {
    double due;
    uint64_t order;
    uint64_t strand;
    Notification fn;
  };
  void Work(size_t index);
  bool AnyDue() const;                  // under lock_
  bool MayDeliver(size_t index) const;  // under lock_
  void Stop();

  mutable std::mutex lock_;
  std::condition_variable wake_;           // workers: something new or the clock moved
  std::condition_variable done_;           // waiters: a notification finished
  std::vector<std::vector<Item>> queues_;  // one heap per worker
  std::vector<std::thread> workers_;
  double now_ = 0;
  uint64_t nextOrder_ = 0;
  uint64_t delivered_ = 0;
  size_t running_ = 0;
  bool stopping_ = false;
  bool gated_ = false;  // lockstep: deliver only while open_
  bool open_ = false;
};

}  // namespace sc::detail
