/*
 * Exercises the three waiting coroutines of Core by starting them on a small host component and
 * stepping the engine by frames or seconds. Each test counts callbacks, checks or listeners at
 * chosen moments, which shows both that a wait ends and that it does not end early or twice. The
 * time scale is global and is put back after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/Core.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace core_wait_test {
// Owns the routines under test.
class Host : public Behaviour {
  SC_OBJECT(Host, Behaviour)
};
}  // namespace core_wait_test

namespace {

using core_wait_test::Host;

class CoreWaitTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  // A test may leave the time scale at 0, which would freeze game time for whichever test runs
  // next.
  void TearDown() override {
    Time::timeScale(1.f);
    EngineFixture::TearDown();
  }

  Host* host = nullptr;
  int calls = 0;
};

TEST_F(CoreWaitTest, WaitForTimeCountsGameTimeAndIsFrozenAtTimeScaleZero) {
  // Five seconds pass at scale 0 and must add nothing to the wait. Back at scale 1, 1.9 s is still
  // short of 2 s, and a further 0.2 s brings it to 2.1 s.
  Time::timeScale(0.f);
  host->StartCoroutine(Core::WaitForTime(2.f, [this] { ++calls; }));
  Seconds(5);
  EXPECT_EQ(calls, 0) << "a paused game must not finish the wait";

  Time::timeScale(1.f);
  Seconds(1.9);
  EXPECT_EQ(calls, 0);
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
  // Running on well past the end shows that the callback fires once and does not repeat.
  Seconds(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoreWaitTest, WaitForTimeWithoutCallbackJustEnds) {
  RoutineHandle h = host->StartCoroutine(Core::WaitForTime(0.1f));
  ASSERT_TRUE(h);
  // 0.06 s is below the 0.1 s wait, so the routine must still be alive. With no callback to count,
  // its running state is the only sign of progress.
  Seconds(0.06);
  EXPECT_TRUE(detail::Routines().IsRunning(h)) << "ended before its time";
  Seconds(0.5);  // the empty callback is skipped, not called
  EXPECT_FALSE(detail::Routines().IsRunning(h)) << "the wait never ended";
}

TEST_F(CoreWaitTest, WaitForConditionChecksOncePerFrame) {
  int checks = 0;
  bool ready = false;
  host->StartCoroutine(Core::WaitForCondition(
      [&] {
        ++checks;
        return ready;
      },
      [this] { ++calls; }));
  EXPECT_EQ(checks, 1) << "checked once when started";
  Frames(3);
  // One check at the start plus one for each of three frames makes four. The fifth, in the frame
  // after ready is set, is the last.
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(calls, 0);
  ready = true;
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(3);
  EXPECT_EQ(checks, 5) << "no checks after the condition held";
  EXPECT_EQ(calls, 1);
}

TEST_F(CoreWaitTest, WaitForConditionAlreadyTrueRunsTheCallbackAtTheFirstCheck) {
  // No frame is run before the expectation, so the callback must happen inside StartCoroutine
  // itself.
  host->StartCoroutine(Core::WaitForCondition([] { return true; }, [this] { ++calls; }));
  EXPECT_EQ(calls, 1);
}

class CoreWaitForClickTest : public CoreWaitTest {
 protected:
  void SetUp() override {
    CoreWaitTest::SetUp();
    button = GameObject::Create("Button")->AddComponent<Button>();
    // This permanent listener stands for unrelated code on the same button. It makes the listener
    // count 2 during a wait and 1 otherwise.
    button->onClick.AddListener([this] { ++otherClicks; });
  }
  // The routine under test, wrapped so the test sees when it ends.
  Routine WaitThenCount() {
    // The count rises only after the inner wait has returned, so calls marks its end and not the
    // click.
    co_await Core::WaitForClick(button);
    ++calls;
  }

  Button* button = nullptr;
  int otherClicks = 0;
};

TEST_F(CoreWaitForClickTest, EndsOnTheFirstClickAndRemovesOnlyItsListener) {
  host->StartCoroutine(WaitThenCount());
  Frames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(button->onClick.listenerCount(), 2);

  button->onClick.Invoke();
  // The routine is given a frame to resume after the click before its end is checked.
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherClicks, 1) << "other listeners run on the same click";
  EXPECT_EQ(button->onClick.listenerCount(), 1) << "exactly its own listener is gone";

  button->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherClicks, 2);
}

TEST_F(CoreWaitForClickTest, ClicksBeforeTheStartDoNotCount) {
  // Nobody is waiting yet, so this click reaches only the fixture's listener and must not be
  // remembered for the wait that starts next.
  button->onClick.Invoke();
  host->StartCoroutine(WaitThenCount());
  Frames(2);
  EXPECT_EQ(calls, 0);
  button->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoreWaitForClickTest, StoppedWaitLeavesNoListenerBehind) {
  RoutineHandle h = host->StartCoroutine(WaitThenCount());
  Frames(1);
  // A stopped routine never reaches the code after its wait, so the listener has to be removed by
  // the stop itself.
  host->StopCoroutine(h);
  EXPECT_EQ(button->onClick.listenerCount(), 1);
}

TEST_F(CoreWaitForClickTest, DestroyedButtonEndsTheWait) {
  host->StartCoroutine(WaitThenCount());
  Frames(1);
  // No click can come any more, so without this ending the caller would wait for ever. The button
  // pointer dangles from here on.
  DestroyImmediate(button->gameObject());
  Frames(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sc
