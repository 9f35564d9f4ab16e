/*
 * Tests coroutine routines by running a small frame loop by hand and recording the frame and phase
 * in which each one continues. Start runs a routine at once up to its first wait; later passes of
 * the scheduler resume it, either in a physics step or after Update. A routine can await another,
 * and stopping the outer one destroys the whole chain, which Guard objects make visible. The
 * scheduler and the clock are shared state, so the fixture resets both around each test.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"

namespace sc {
namespace {

using detail::Clock;
using detail::Routines;

// An owner for routines; its type is never asked for here.
class OwnerStub : public Object {
 public:
  // Aborting turns an unexpected request for the type into an immediate failure instead of a wrong
  // answer.
  const TypeInfo& type() const override { std::abort(); }
};

// Tells apart a resume in a physics step and one after Update within the same frame.
struct Mark {
  int frame;
  bool fixed;
  friend bool operator==(const Mark&, const Mark&) = default;
};
// Lets the test library print a readable value when a comparison of marks fails.
std::ostream& operator<<(std::ostream& os, const Mark& m) {
  return os << "frame " << m.frame << (m.fixed ? " (fixed step)" : "");
}
Mark Now() { return {Time::frameCount(), Time::inFixedTimeStep()}; }

// Counts destructions, to see that stopping really destroys the frames.
struct Guard {
  // Must outlive the routine, because the destructor writes through it whenever the frame is
  // destroyed, whether by finishing or by being stopped.
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Routines().Clear();
    Clock() = {};
    Clock().fixedDeltaTime = 0.5f;  // a physics step every second 0.25 s frame
  }
  void TearDown() override {
    Routines().Clear();
    Clock() = {};
  }

  // One frame in the engine's order: clocks, fixed steps with their routines, Update
  // (`update`), then the frame's routines.
  static void Tick(double real = 0.25, const std::function<void()>& update = {}) {
    // Time moves before any routine runs, so a wait that ends in this frame is noticed in this
    // frame.
    auto& c = Clock();
    ++c.frameCount;
    c.realtime += real;
    c.unscaledTime += real;
    c.unscaledDeltaTime = static_cast<float>(real);
    // Only game time is scaled: at timeScale 0 it stands still, and no physics step runs, while
    // real and unscaled time go on.
    c.deltaTime = static_cast<float>(real * c.timeScale);
    c.time += real * c.timeScale;
    // Runs as many physics steps as fit into the elapsed game time. With steps of 0.5 and frames
    // of 0.25 that is one step in frames 2, 4 and 6; a single frame of 1.0 would run two.
    while (c.fixedTime + c.fixedDeltaTime <= c.time) {
      c.fixedTime += c.fixedDeltaTime;
      // Set only around the fixed pass, so that Now() marks what resumes there as a fixed step.
      c.inFixedStep = true;
      Routines().ResumeFixed();
      c.inFixedStep = false;
    }
    if (update) update();
    // Follows Update in the same frame, so a routine just started there must not be resumed by
    // this pass: a NextFrame wait begun in frame 1 ends in frame 2.
    Routines().ResumeFrame();
  }
  static void TickFrames(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Starts in the Update phase of the next frame, as a behaviour's Update would.
  static RoutineHandle StartInNextFrame(Routine r, ObjectId owner = {}) {
    RoutineHandle h;
    // Capturing by reference is enough because Tick calls the function before it returns.
    Tick(0.25, [&] { h = Routines().Start(owner, std::move(r)); });
    return h;
  }
};

template <class Wait>
Routine AwaitThenMark(Wait wait, std::vector<Mark>* marks) {
  // The wait was taken by value, so it lives in the coroutine frame for as long as the routine is
  // suspended.
  co_await wait;
  marks->push_back(Now());
}

// With n = 0 it finishes without suspending, so a routine that awaits it continues in the same
// frame.
Routine Frames(int n) {
  for (int i = 0; i < n; ++i) co_await NextFrame{};
}

Routine Nested(int frames, std::vector<Mark>* marks) {
  co_await Frames(frames);
  marks->push_back(Now());
}

// Two waits in a row check that one physics step releases only one of them: the mark falls in
// frame 4, not 2.
Routine TwoFixedSteps(std::vector<Mark>* marks) {
  co_await WaitForFixedUpdate{};
  co_await WaitForFixedUpdate{};
  marks->push_back(Now());
}

Routine Forever(int* resumes) {
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

// Never ends by itself, so its guard counts only when the routine is stopped or cleared.
Routine GuardedForever(int* destroyed, int* resumes) {
  Guard g{destroyed};
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

TEST_F(RoutineTest, EachWaitResumesAtTheExpectedFrameAndPhase) {
  // Started in frame 1's Update at game and real time 0.25; frames are 0.25 s; physics steps
  // run in frames 2, 4, 6...
  struct Case {
    const char* name;
    std::function<Routine(std::vector<Mark>*)> make;
    Mark expected;
  };
  // WaitForSeconds{0.5} begun at 0.25 is due at 0.75, which is frame 3; a real wait of 1 is due at
  // 1.25, frame 5. A wait of 0 seconds still gives up the frame, but a condition already met
  // continues at once, in frame 1.
  const std::vector<Case> cases = {
      {"NextFrame", [](auto* m) { return AwaitThenMark(NextFrame{}, m); }, {2, false}},
      {"WaitForSeconds 0.5", [](auto* m) { return AwaitThenMark(WaitForSeconds{0.5}, m); },
       {3, false}},
      {"WaitForSeconds 0", [](auto* m) { return AwaitThenMark(WaitForSeconds{0}, m); },
       {2, false}},
      {"WaitForSecondsRealtime 1",
       [](auto* m) { return AwaitThenMark(WaitForSecondsRealtime{1.0}, m); }, {5, false}},
      {"WaitForFixedUpdate", [](auto* m) { return AwaitThenMark(WaitForFixedUpdate{}, m); },
       {2, true}},
      {"two WaitForFixedUpdate", [](auto* m) { return TwoFixedSteps(m); }, {4, true}},
      {"WaitUntil frame 3",
       [](auto* m) {
         return AwaitThenMark(WaitUntil{[] { return Time::frameCount() >= 3; }}, m);
       },
       {3, false}},
      {"WaitUntil already true",
       [](auto* m) { return AwaitThenMark(WaitUntil{[] { return true; }}, m); }, {1, false}},
      {"WaitWhile before frame 4",
       [](auto* m) {
         return AwaitThenMark(WaitWhile{[] { return Time::frameCount() < 4; }}, m);
       },
       {4, false}},
      {"WaitWhile already false",
       [](auto* m) { return AwaitThenMark(WaitWhile{[] { return false; }}, m); }, {1, false}},
      {"nested routine of two frames", [](auto* m) { return Nested(2, m); }, {3, false}},
      {"nested routine that never waits", [](auto* m) { return Nested(0, m); }, {1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from frame 0, so the expected frame numbers hold whatever ran before
    // it.
    Routines().Clear();
    Clock() = {};
    Clock().fixedDeltaTime = 0.5f;
    std::vector<Mark> marks;
    StartInNextFrame(c.make(&marks));
    // Runs past the latest expected frame, so a second resume would show as an extra mark.
    TickFrames(6);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], c.expected);
    EXPECT_EQ(Routines().count(), 0);
  }
}

TEST_F(RoutineTest, GameTimeWaitFreezesAtTimeScaleZeroWhileRealtimeWaitProceeds) {
  // Game time stays at 0, so the scaled wait is due at 0.5 and gets there only after two frames at
  // normal scale. The real wait starts at 0.25 and ends at 0.75, in frame 3.
  Clock().timeScale = 0;
  std::vector<Mark> game, real;
  Tick(0.25, [&] {
    Routines().Start({}, AwaitThenMark(WaitForSeconds{0.5}, &game));
    Routines().Start({}, AwaitThenMark(WaitForSecondsRealtime{0.5}, &real));
  });
  TickFrames(9);  // frame 10
  EXPECT_EQ(real, (std::vector<Mark>{{3, false}}));
  EXPECT_TRUE(game.empty());

  Clock().timeScale = 1;
  TickFrames(2);  // game time 0.5 in frame 12
  EXPECT_EQ(game, (std::vector<Mark>{{12, false}}));
}

TEST_F(RoutineTest, PredicateRunsWhenAwaitedThenOncePerFrame) {
  int calls = 0;
  std::vector<Mark> marks;
  StartInNextFrame(AwaitThenMark(WaitUntil{[&] {
                                   ++calls;
                                   return Time::frameCount() >= 4;
                                 }},
                                 &marks));
  // Start evaluates the condition once as the routine reaches its wait; the frame pass later in
  // frame 1 does not ask again.
  EXPECT_EQ(calls, 1);
  TickFrames(5);
  EXPECT_EQ(calls, 4);  // frames 1, 2, 3, 4
  EXPECT_EQ(marks, (std::vector<Mark>{{4, false}}));
}

Routine OuterWithGuard(int* destroyed, std::vector<Mark>* marks) {
  Guard g{destroyed};
  co_await Frames(1);
  marks->push_back(Now());
  int resumes = 0;
  // Entered in frame 2 without a further wait, so from then on two guards are alive, one in each
  // frame of the chain.
  co_await GuardedForever(destroyed, &resumes);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineDestroysTheWholeChain) {
  int destroyed = 0;
  std::vector<Mark> marks;
  RoutineHandle h = StartInNextFrame(OuterWithGuard(&destroyed, &marks));
  TickFrames(3);
  EXPECT_EQ(marks, (std::vector<Mark>{{2, false}}));
  ASSERT_TRUE(Routines().IsRunning(h));
  // Stopping takes effect at once here because the routine is suspended, not running.
  Routines().Stop(h);
  EXPECT_EQ(destroyed, 2);  // the inner frame and the outer one, at once
  EXPECT_FALSE(Routines().IsRunning(h));
  EXPECT_EQ(Routines().count(), 0);
  TickFrames(2);
  EXPECT_EQ(destroyed, 2);
}

// With frames = 0 it throws before any suspension, that is, inside the Start call itself.
Routine Throws(int frames) {
  co_await Frames(frames);
  throw std::runtime_error("boom");
}

Routine CatchesNested(std::string* caught) {
  try {
    // The nested routine's exception is rethrown from this co_await, so an ordinary try block
    // catches it.
    co_await Throws(1);
  } catch (const std::exception& e) {
    *caught = e.what();
  }
  // Placed after the handler because the language does not allow co_await inside a catch block. It
  // also shows that the routine can still wait after catching.
  co_await NextFrame{};
  *caught += " then resumed";
}

Routine PassesNestedOn() { co_await Throws(1); }

TEST_F(RoutineTest, NestedExceptionReachesTheAwaitingRoutine) {
  LogCapture log;
  std::string caught;
  StartInNextFrame(CatchesNested(&caught));
  StartInNextFrame(PassesNestedOn());
  TickFrames(3);
  EXPECT_EQ(caught, "boom then resumed");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // only the uncaught one, logged once
  EXPECT_TRUE(log.Contains("Exception in routine: boom"));
  EXPECT_EQ(Routines().count(), 0);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  int resumes = 0;
  std::vector<Mark> unreached;
  StartInNextFrame(Forever(&resumes));
  RoutineHandle thrower = StartInNextFrame(Throws(1));
  EXPECT_TRUE(thrower);
  // Already ended when Start returns, so the handle is empty, and its error is logged before that
  // of the thrower, which throws in the next frame.
  RoutineHandle immediate = Routines().Start({}, Throws(0));
  EXPECT_FALSE(immediate);  // threw inside Start
  Routines().Start({}, AwaitThenMark(WaitUntil{[] {
                                       if (Time::frameCount() >= 4) throw std::logic_error("pred");
                                       return false;
                                     }},
                                     &unreached));
  TickFrames(4);
  // One resume in each of the frames 2 to 6, undisturbed by the three failures.
  EXPECT_EQ(resumes, 5);
  EXPECT_EQ(Routines().count(), 1);
  std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Exception in routine: boom");
  EXPECT_EQ(lines[1].text, "Exception in routine: boom");
  EXPECT_EQ(lines[2].text, "Exception in routine: pred");
}

TEST_F(RoutineTest, StopDuringWaitAndStaleHandles) {
  int destroyed = 0, resumes = 0;
  RoutineHandle h = StartInNextFrame(GuardedForever(&destroyed, &resumes));
  TickFrames(2);
  EXPECT_EQ(resumes, 2);
  Routines().Stop(h);
  EXPECT_EQ(destroyed, 1);
  TickFrames(2);
  EXPECT_EQ(resumes, 2);

  // The freed slot is reused; the old handle must not reach the new routine.
  int otherResumes = 0;
  RoutineHandle other = Routines().Start({}, Forever(&otherResumes));
  // The same slot is in use again, so index alone cannot identify a routine; the other part of the
  // handle must tell the old one from the new.
  EXPECT_EQ(other.index, h.index);
  Routines().Stop(h);
  Routines().Stop(RoutineHandle{});
  // An index beyond the slots in use must be ignored, like the empty handle above.
  Routines().Stop(RoutineHandle{12345, 1});
  TickFrames(1);
  EXPECT_EQ(otherResumes, 1);
  EXPECT_TRUE(Routines().IsRunning(other));
}

TEST_F(RoutineTest, OwnersStopAndDeadOwnersEndTheirRoutines) {
  auto a = std::make_unique<OwnerStub>();
  auto b = std::make_unique<OwnerStub>();
  int aResumes = 0, bResumes = 0, freeResumes = 0, predicateCalls = 0;
  std::vector<Mark> unreached;
  // The starts happen before frame 1, outside Tick, so each routine runs to its first wait here.
  Routines().Start(a->id(), Forever(&aResumes));
  Routines().Start(a->id(), Forever(&aResumes));
  Routines().Start(b->id(), Forever(&bResumes));
  Routines().Start(b->id(), AwaitThenMark(WaitForFixedUpdate{}, &unreached));
  // Counts every evaluation and stays false for the whole test, so the count shows whether the
  // condition is still being asked.
  Routines().Start(b->id(), AwaitThenMark(WaitUntil{[&] { return ++predicateCalls > 99; }},
                                          &unreached));
  Routines().Start({}, Forever(&freeResumes));  // no owner: unaffected by either
  EXPECT_EQ(Routines().count(), 6);

  Routines().StopAll(a->id());
  EXPECT_EQ(Routines().count(), 4);
  TickFrames(1);
  EXPECT_EQ(aResumes, 0);
  EXPECT_EQ(bResumes, 1);

  // Kept so that a start can be tried for an owner that is already gone.
  ObjectId deadId = b->id();
  b.reset();  // the owner dies without anyone calling StopAll
  int callsBefore = predicateCalls;
  TickFrames(2);  // includes a physics step: the fixed waiter must not resume into a dead owner
  EXPECT_EQ(bResumes, 1);
  // The condition may use the owner's data, so it must not be evaluated once the owner is dead.
  EXPECT_EQ(predicateCalls, callsBefore);
  EXPECT_EQ(Routines().count(), 1);
  EXPECT_EQ(freeResumes, 3);
  EXPECT_TRUE(unreached.empty());

  LogCapture log;
  EXPECT_FALSE(Routines().Start(deadId, Forever(&bResumes)));
  EXPECT_TRUE(log.Contains("owner no longer exists"));
  EXPECT_EQ(Routines().count(), 1);
}

// The name is taken by value because it is used again after the wait, when a reference to the
// caller's temporary would dangle.
Routine Logged(std::vector<std::string>* log, std::string name, int frames) {
  log->push_back(name + " begins");
  co_await Frames(frames);
  log->push_back(name + " ends");
}

Routine StartsAnother(std::vector<std::string>* log) {
  log->push_back("outer before Start");
  // Runs the new routine up to its own first wait before returning, so "a begins" appears between
  // the two outer lines.
  Routines().Start({}, Logged(log, "a", 1));
  log->push_back("outer after Start");
  co_await NextFrame{};
  log->push_back("outer resumed");
  Routines().Start({}, Logged(log, "b", 1));
}

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionAndNewRoutinesWaitForTheNextPass) {
  std::vector<std::string> log;
  StartInNextFrame(StartsAnother(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer before Start", "a begins",
                                           "outer after Start"}));
  log.clear();
  Tick();  // b starts during this pass and must not be resumed by it
  // Routine a reached its wait before the outer one did, and it is also resumed first. Routine b
  // has begun but ends only in the next Tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a ends", "outer resumed", "b begins"}));
  log.clear();
  Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b ends"}));
  EXPECT_EQ(Routines().count(), 0);
}

// A routine cannot know its handle until Start returns, so the test stores it here and the routine
// reads it only after its first wait.
RoutineHandle g_self;
Routine StopsItself(int* destroyed, std::vector<std::string>* log) {
  Guard g{destroyed};
  co_await NextFrame{};
  // The frame cannot be destroyed while its code is running, so the stop takes effect at the next
  // wait.
  Routines().Stop(g_self);
  log->push_back("still runs until its next wait");
  co_await WaitUntil{[] { return true; }};  // suspends anyway: the routine is stopped
  log->push_back("never");
}

// Takes a pointer because the victim is started after this routine, and its handle is filled in
// before the next Tick.
Routine StopsOther(RoutineHandle* victim) {
  co_await NextFrame{};
  Routines().Stop(*victim);
}

Routine StopsItsStarter(RoutineHandle* starter) {
  // Runs while the starter is still inside its own Start call, so the starter must not be
  // destroyed yet.
  Routines().Stop(*starter);
  co_await NextFrame{};
}

Routine StartsItsOwnStopper(RoutineHandle* self, std::vector<std::string>* log) {
  co_await NextFrame{};
  Routines().Start({}, StopsItsStarter(self));
  log->push_back("starter continues to its next wait");
  co_await NextFrame{};
  log->push_back("never");
}

Routine ClearsEverything(std::vector<std::string>* log) {
  co_await NextFrame{};
  // Removes this routine too, but it is running, so it goes on until its next wait.
  Routines().Clear();
  log->push_back("clearing routine continues to its next wait");
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(RoutineTest, StoppingFromInsideRoutinesIsSafe) {
  std::vector<std::string> log;
  int destroyed = 0;
  g_self = StartInNextFrame(StopsItself(&destroyed, &log));
  Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"still runs until its next wait"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Routines().count(), 0);

  // An earlier routine stops a later one in the same pass: the later one is not resumed.
  int victimDestroyed = 0, victimResumes = 0;
  RoutineHandle victim;
  // Started before the victim so that it comes first in the pass and can stop the victim before
  // its turn.
  Routines().Start({}, StopsOther(&victim));
  victim = Routines().Start({}, GuardedForever(&victimDestroyed, &victimResumes));
  Tick();
  EXPECT_EQ(victimResumes, 0);
  EXPECT_EQ(victimDestroyed, 1);

  // A routine started synchronously by another stops its starter, which is mid-execution.
  log.clear();
  RoutineHandle starter;
  // The handle is assigned when Start returns; the routine reads it only in the next Tick, when it
  // is valid.
  starter = Routines().Start({}, StartsItsOwnStopper(&starter, &log));
  Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"starter continues to its next wait"}));
  EXPECT_FALSE(Routines().IsRunning(starter));
  EXPECT_EQ(Routines().count(), 1);  // the stopper itself still waits
  Tick();
  EXPECT_EQ(Routines().count(), 0);
  EXPECT_EQ(log.size(), 1u);

  log.clear();
  int resumes = 0;
  // Started first, so it is resumed once before the other routine clears everything.
  Routines().Start({}, Forever(&resumes));
  Routines().Start({}, ClearsEverything(&log));
  Tick();
  Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"clearing routine continues to its next wait"}));
  EXPECT_EQ(Routines().count(), 0);
  EXPECT_EQ(resumes, 1);  // resumed before the clearing routine in that pass, then gone
}

TEST_F(RoutineTest, EmptyRoutineIsRejectedWithAnError) {
  LogCapture log;
  Routine r = Frames(1);
  // Leaves r without a coroutine, which Start must refuse, while the moved routine still starts
  // normally.
  Routine moved = std::move(r);
  EXPECT_FALSE(Routines().Start({}, std::move(r)));
  EXPECT_TRUE(log.Contains("StartCoroutine: the routine is empty"));
  EXPECT_TRUE(Routines().Start({}, std::move(moved)));
  EXPECT_EQ(Routines().count(), 1);
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// A frame holding `Size` bytes across a wait, filled with a pattern that must come back whole.
template <size_t Size>
Routine CarriesBytes(int* intact, int* destroyed) {
  Guard g{destroyed};
  // Used after the waits, so the array has to be kept in the coroutine frame, which makes the
  // frame larger than Size bytes.
  std::array<unsigned char, Size> bytes;
  // The pattern depends on position and Size, so bytes written by a frame of another size would
  // show. For Size 200 and i = 10 the sum is 270, stored as 14.
  for (size_t i = 0; i < Size; ++i) bytes[i] = static_cast<unsigned char>(i * 7u + Size);
  co_await NextFrame{};
  co_await NextFrame{};
  bool same = true;
  for (size_t i = 0; i < Size; ++i)
    same = same && bytes[i] == static_cast<unsigned char>(i * 7u + Size);
  *intact += same ? 1 : 0;
}

// Frames come from kept blocks: small ones share size classes, the largest go past the
// biggest class to the system. Many of each, live at once and ended in waves, must keep their
// contents apart and be destroyed once each, however often their blocks are handed on.
TEST_F(RoutineTest, FramesOfEverySizeKeepTheirContentsApartAcrossReuse) {
  using Maker = Routine (*)(int*, int*);
  // Plain function pointers let one loop start routines whose frames differ widely in size.
  const Maker makers[] = {&CarriesBytes<8>, &CarriesBytes<200>, &CarriesBytes<3000>,
                          &CarriesBytes<70000>, &CarriesBytes<(size_t{1} << 20) + 64>};
  int intact = 0, destroyed = 0, started = 0;
  for (int wave = 0; wave < 3; ++wave) {
    // Interleaves the sizes, 30 routines per wave, so that blocks of different sizes are live
    // together.
    for (int copy = 0; copy < 6; ++copy)
      for (Maker make : makers) {
        Routines().Start({}, make(&intact, &destroyed));
        ++started;
      }
    if (wave == 1) Routines().Clear();  // this wave is stopped while it waits
    // Two frames are enough to finish the live routines; after the cleared wave nothing is left to
    // resume.
    TickFrames(3);
  }
  const int stoppedEarly = 6 * static_cast<int>(std::size(makers));
  // Of 90 routines started, the 30 in the cleared wave never reach their check, which leaves 60
  // intact, but all 90 guards must have run exactly once.
  EXPECT_EQ(intact, started - stoppedEarly);
  EXPECT_EQ(destroyed, started);
  EXPECT_EQ(Routines().count(), 0);
}

}  // namespace
}  // namespace sc
