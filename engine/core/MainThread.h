#pragma once
// The dispatcher: the way work from other threads (ad SDK callbacks, analytics) reaches the
// main thread, and real-time delays with a main-thread continuation. The engine calls Drain()
// once per frame after LateUpdate.
#include <functional>

namespace sc {

class MainThread {
 public:
  // Any thread. Runs fn on the main thread during the next Drain (the lock covers only the
  // enqueue). Jobs from one thread run in the order they were posted.
  static void Post(std::function<void()> fn);
  // Any thread. Runs fn on the main thread once `realSeconds` of real time
  // (Time::realtimeSinceStartupAsDouble) have passed, so it keeps counting while the time scale
  // is 0. From the main thread the delay counts from now; from another thread, which may not
  // read the clocks, it counts from the next Drain.
  static void After(double realSeconds, std::function<void()> fn);

  // Main thread. Runs the delays that are due, earliest first (equal due times in the order
  // they were added), then the posted work. Work posted or delays added meanwhile wait for the
  // next Drain. A job that throws is logged and the rest still run.
  static void Drain();

  static bool IsMainThread();
  // Makes the calling thread the main thread. Until called, the main thread is the one that
  // started the process.
  static void BindToCurrentThread();

  // Drops all pending work and delays (tests).
  static void Clear();
};

}  // namespace sc
