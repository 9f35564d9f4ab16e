#pragma once
// Routines: timed behaviour written as C++20 coroutines that resume over frames.
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) {
//       renderer->enabled(false);
//       co_await WaitForSeconds{0.2};
//       renderer->enabled(true);
//       co_await NextFrame{};
//     }
//   }
//
// A Routine owns its coroutine frame; it does nothing until it is started (by
// Behaviour::StartCoroutine, i.e. detail::RoutineScheduler::Start) or awaited by another
// routine, which then runs it to its end. Every wait suspends the whole chain of nested
// routines; stopping the outermost one destroys all of their frames (locals' destructors run).
// Routines run on the main thread only.
//
// g++ 12 destroys the captures of a lambda written inside a co_await expression twice
// (`co_await WaitUntil{[p] { ... }}` with a shared_ptr p ends in a use-after-free). Name the
// awaiter or the lambda first (`WaitUntil ready{[p] { ... }}; co_await ready;`), or capture only
// plain values and references.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace sc {

namespace detail {
class RoutineScheduler;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // The outermost routine logs and ends; a nested one hands the exception to the routine
    // awaiting it, where it is rethrown from the co_await.
    void unhandled_exception() noexcept;

    // Coroutine frames come from a pool of kept blocks (RoutineFramePool): routines start
    // and end all through play, and each frame would otherwise be a heap allocation.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    uint32_t task = 0;                     // scheduler slot of the chain this frame runs in
    std::coroutine_handle<> continuation;  // the awaiting routine; empty for the outermost
    std::exception_ptr error;
  };

  // Awaiting a routine runs it inside the awaiting one's chain until it returns.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Whether this holds a coroutine frame (false once moved from).
  explicit operator bool() const { return static_cast<bool>(h_); }
  // Whether the routine has run to its end.
  bool done() const { return !h_ || h_.done(); }

  Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

 private:
  friend class detail::RoutineScheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Resumes in the routine phase of a later frame than the one it suspended in.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Game time (Time::timeAsDouble): does not advance while the time scale is 0. Resumes in the
// routine phase of the first later frame at which `seconds` have passed.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Real time (Time::realtimeSinceStartupAsDouble): keeps counting while the game is paused.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the next physics step (inside it: Time::inFixedTimeStep() is true). Awaited
// from a FixedUpdate hook, that is the step now running.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The predicate is evaluated when awaited (already true: no suspension at all), then once in
// the routine phase of each later frame. It is never called once the owner is gone.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// As WaitUntil, with the condition reversed: waits while the predicate holds.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

class BlockPool;
// The blocks coroutine frames are made from. Blocks are kept when a routine ends and handed to
// the next one of a similar size; the first frame made tops every class routines use up to a
// few dozen blocks, so that a scene's first routines in play are met from the pool too.
BlockPool& RoutineFramePool();

// Names a started routine. Stays valid as a value after the routine ends; the scheduler then
// simply ignores it.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no routine (e.g. it finished inside Start)

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) = default;
};

}  // namespace sc
