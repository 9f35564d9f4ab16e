#include "engine/core/MainThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sc {
namespace {

using Job = std::function<void()>;

struct Delay {
  double due;
  uint64_t order;  // ties on `due` run in the order they were added
  Job fn;
};

// Heap order: the earliest delay on top.
bool Later(const Delay& a, const Delay& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

struct Dispatcher {
  std::mutex mutex;  // guards `posted` and `offThreadDelays` only
  std::vector<Job> posted;
  std::vector<std::pair<double, Job>> offThreadDelays;

  // Main thread only.
  std::vector<Delay> delays;  // a heap by Later
  uint64_t nextOrder = 0;
  std::vector<Job> running;
  std::vector<std::pair<double, Job>> incoming;
  std::vector<Delay> due;
  bool draining = false;

  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

Dispatcher& State() {
  // Never destroyed: other threads may still post while static destructors run.
  static Dispatcher* state = new Dispatcher;
  return *state;
}

// Constructed during static initialisation, i.e. on the thread that started the process.
[[maybe_unused]] Dispatcher& g_initialState = State();

void RunJob(Job& job) {
  try {
    job();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in main-thread job: ") + e.what());
  } catch (...) {
    Log::Error("Exception in main-thread job: unknown exception");
  }
}

void AddDelay(Dispatcher& s, double due, Job fn) {
  s.delays.push_back({due, s.nextOrder++, std::move(fn)});
  std::push_heap(s.delays.begin(), s.delays.end(), Later);
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  Dispatcher& s = State();
  std::lock_guard lock(s.mutex);
  s.posted.push_back(std::move(fn));
}

void MainThread::After(double realSeconds, std::function<void()> fn) {
  if (!fn) return;
  if (std::isnan(realSeconds)) {
    Log::Error("MainThread::After: the delay is not a number; running it without delay");
    realSeconds = 0;
  }
  Dispatcher& s = State();
  if (IsMainThread()) {
    AddDelay(s, Time::realtimeSinceStartupAsDouble() + realSeconds, std::move(fn));
    return;
  }
  std::lock_guard lock(s.mutex);
  s.offThreadDelays.emplace_back(realSeconds, std::move(fn));
}

void MainThread::Drain() {
  Dispatcher& s = State();
  if (!IsMainThread()) {
    Log::Error("MainThread::Drain called off the main thread; nothing was run");
    return;
  }
  if (s.draining) {
    Log::Error("MainThread::Drain called from inside a main-thread job; ignored");
    return;
  }
  s.draining = true;
  double now = Time::realtimeSinceStartupAsDouble();
  {
    std::lock_guard lock(s.mutex);
    s.incoming.swap(s.offThreadDelays);
  }
  for (auto& [seconds, fn] : s.incoming) AddDelay(s, now + seconds, std::move(fn));
  s.incoming.clear();

  // Take the due delays out first so a delay added by one of them waits for the next Drain.
  while (!s.delays.empty() && s.delays.front().due <= now) {
    std::pop_heap(s.delays.begin(), s.delays.end(), Later);
    s.due.push_back(std::move(s.delays.back()));
    s.delays.pop_back();
  }
  for (size_t i = 0; i < s.due.size(); ++i) RunJob(s.due[i].fn);
  s.due.clear();

  {
    std::lock_guard lock(s.mutex);
    s.running.swap(s.posted);
  }
  for (size_t i = 0; i < s.running.size(); ++i) RunJob(s.running[i]);
  s.running.clear();
  s.draining = false;
}

bool MainThread::IsMainThread() {
  return State().mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void MainThread::BindToCurrentThread() {
  State().mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void MainThread::Clear() {
  Dispatcher& s = State();
  std::vector<Job> posted;
  std::vector<std::pair<double, Job>> offThread;
  {
    std::lock_guard lock(s.mutex);
    posted.swap(s.posted);
    offThread.swap(s.offThreadDelays);
  }
  s.delays.clear();
  // Jobs' captures are destroyed outside the lock.
}

}  // namespace sc
