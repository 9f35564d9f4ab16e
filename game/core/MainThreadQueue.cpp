#include "game/core/MainThreadQueue.h"

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace sc {

namespace {

struct JobQueue {
  std::mutex lock;
  std::deque<MainThreadQueue::Action> jobs;
};

// Built on first use, so jobs queued by start-up hooks of other translation units find it.
JobQueue& Queue() {
  static JobQueue* queue = new JobQueue();  // never destroyed: other threads may still post
  return *queue;
}

Ref<MainThreadQueue>& Host() {
  static Ref<MainThreadQueue> host;
  return host;
}

std::optional<MainThreadQueue::Action> TakeOldest() {
  JobQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.lock);
  if (q.jobs.empty()) return std::nullopt;
  MainThreadQueue::Action job = std::move(q.jobs.front());
  q.jobs.pop_front();
  return job;
}

}  // namespace

MainThreadQueue::MainThreadQueue() { UseHooks(kUpdate); }

void MainThreadQueue::AddJobs(std::initializer_list<Action> jobs) {
  JobQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.lock);
  for (const Action& job : jobs)
    if (job) q.jobs.push_back(job);
}

void MainThreadQueue::Init() {
  if (Host()) return;
  GameObject* host = GameObject::Create("MainThreadQueue");
  host->AddComponent<MainThreadQueue>();
  SceneManager::DontDestroyOnLoad(host);
}

MainThreadQueue* MainThreadQueue::Inst() { return Host().get(); }

size_t MainThreadQueue::pendingJobs() {
  JobQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.lock);
  return q.jobs.size();
}

void MainThreadQueue::DropPendingJobsForTests() {
  JobQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.jobs.clear();
}

void MainThreadQueue::Awake() { Host() = this; }

void MainThreadQueue::Update() {
  // The job is out of the queue before it runs: a throwing job is reported once and the
  // next frame moves on to the next one.
  std::optional<Action> job = TakeOldest();
  if (!job) return;
  detail::Guarded(this, "MainThreadQueue job", *job);
}

void MainThreadQueue::OnDestroy() {
  if (Host().get() == this) Host() = nullptr;
}

}  // namespace sc
