#pragma once
// Runs short calls on their own threads and joins them all when destroyed, so a call never
// outlives the object whose members it reads. Declare it as the owner's last member.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sc::detail {

class BackgroundCalls {
 public:
  BackgroundCalls() = default;
  BackgroundCalls(const BackgroundCalls&) = delete;
  BackgroundCalls& operator=(const BackgroundCalls&) = delete;
  ~BackgroundCalls() { JoinAll(); }

  void Run(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(call));
  }

  void JoinAll() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace sc::detail
