/*
 * Checks the input state that game code reads, fed by calls that play the part of devices. Sources
 * write axis values and pointers report presses between frames; axis, button and touch queries
 * show them after the next frame, which is why most tests run Frames(1) between writing and
 * reading. Pointer listeners and the observer are called during the feeding calls themselves and
 * need no frame. The state is global, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class InputTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Input::ResetState();
  }
  void TearDown() override {
    // Listeners in these tests are locals and already destroyed when TearDown runs, so the pointer
    // is dropped before anything else here.
    Input::SetPointerListener(nullptr);
    Input::ResetState();
    EngineFixture::TearDown();
  }
};

TEST_F(InputTest, LargestMagnitudeAmongSourcesWins) {
  struct Case {
    std::vector<float> values;
    float expected;
  };
  // Size is compared without the sign but the result keeps it: of 0.5 and -0.8 the answer is -0.8.
  const Case cases[] = {
      {{0.5f}, 0.5f}, {{0.5f, -0.8f}, -0.8f}, {{-0.3f, 0.9f, 0.2f}, 0.9f}, {{0.f, 0.f}, 0.f}};
  for (const Case& c : cases) {
    std::vector<int> sources;
    for (float v : c.values) {
      // Each value needs a source of its own; a second write from the same source would replace
      // the first instead of competing with it.
      sources.push_back(Input::NewSourceId());
      Input::SetAxisValue(sources.back(), "Horizontal", v);
    }
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.expected) << c.values.size() << " sources";
    for (int s : sources) Input::ReleaseSource(s);
    // The release shows after a frame, and the zero check proves that nothing leaks into the next
    // case.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  }
}

TEST_F(InputTest, ValuePersistsWhileHeldAndOtherSourcesRemainAfterRelease) {
  int stick = Input::NewSourceId(), keys = Input::NewSourceId();
  Input::SetAxisValue(stick, "Vertical", 0.9f);
  Input::SetAxisValue(keys, "Vertical", -0.4f);
  // The values were written once, yet still hold after three frames: a source keeps its value
  // until it changes or releases it.
  Frames(3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.9f);
  Input::ReleaseAxis(stick, "Vertical");
  Frames(1);
  // The keys' -0.4 was held all along, hidden behind the larger 0.9, and takes over once the stick
  // lets go.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.4f);
  EXPECT_FLOAT_EQ(Input::SourceValue(keys, "Vertical"), -0.4f);
  EXPECT_EQ(Input::SourceValue(stick, "Vertical"), 0.f);
}

TEST_F(InputTest, ButtonDownAndUpLastOneFrame) {
  int src = Input::NewSourceId();
  Frames(1);
  Input::SetAxisValue(src, "Jump", 1.f);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Jump"));
  // Down is true in the first frame that sees the press; one frame later the button is still held
  // but the edge is gone.
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  Input::ReleaseAxis(src, "Jump");
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  Frames(1);
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTest, PressReleasedBeforeTheFrameStillCountsOnce) {
  int src = Input::NewSourceId();
  Frames(1);
  Input::SetAxisValue(src, "Fire1", 1.f);
  // No frame has sampled the press when it is released. It is still shown as held for one frame,
  // with the release moved to the frame after, so a quick tap is not lost.
  Input::ReleaseAxis(src, "Fire1");
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOncePerName) {
  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Horizontl"), 0.f);
  EXPECT_FALSE(Input::GetButton("Horizontl"));
  EXPECT_EQ(Input::GetAxis("Fier1"), 0.f);
  // Three reads give two errors: GetAxis and GetButton share the record of names already reported,
  // so the second "Horizontl" is silent.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("'Horizontl'"));
  Input::RegisterAxis("n");
  EXPECT_TRUE(Input::IsAxisRegistered("n"));
  // A registered axis that no source writes reads zero without an error, so the count stays at 2.
  EXPECT_EQ(Input::GetAxis("n"), 0.f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(InputTest, NonFiniteValueIsRefusedAndKeepsTheHeldOne) {
  LogCapture log;
  int src = Input::NewSourceId();
  Input::SetAxisValue(src, "Horizontal", 0.25f);
  Input::SetAxisValue(src, "Horizontal", std::numeric_limits<float>::quiet_NaN());
  Frames(1);
  // The refused NaN logs one error and leaves the earlier 0.25 in place.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InputTest, AnAxisScaleMultipliesWhateverSourceWritesUntilReset) {
  const int a = Input::NewSourceId(), b = Input::NewSourceId();
  Input::SetAxisValue(a, "Mouse Y", 0.5f);
  Input::AxisScale("Mouse Y", -2.f);
  Frames(1);
  // The scale is applied after the value was written: 0.5 times -2 is -1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
  Input::SetAxisValue(b, "Mouse Y", -0.75f);  // the larger source wins, then is scaled
  Frames(1);
  // The winner is picked from unscaled values: -0.75 beats 0.5 in size, and times -2 it gives 1.5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.5f);
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse X"), 1.f) << "other axes keep theirs";

  LogCapture log;
  Input::AxisScale("Mouse Y", std::nanf(""));
  EXPECT_TRUE(log.Contains("refused a scale that is not finite"));
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse Y"), -2.f);

  // An engine reset also puts the scale back to 1, so a setting does not carry over into the next
  // run.
  Engine::Reset();
  EXPECT_FLOAT_EQ(Input::AxisScale("Mouse Y"), 1.f);
}

TEST_F(InputTest, TouchPhasesFollowThePointer) {
  Input::PointerDown(3, {10, 10});
  // Pointer state and mouse position change at once, while the touch list below waits for a frame.
  EXPECT_TRUE(Input::IsPointerDown(3));
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::PointerMove(3, {30, 5});
  Frames(1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The delta is the move since the last frame, (30-10, 5-10) = (20,-5); pressPosition stays where
  // the finger first went down.
  EXPECT_EQ(t.deltaPosition, Vector2(20, -5));
  EXPECT_EQ(t.pressPosition, Vector2(10, 10));
  Input::PointerUp(3, {30, 5});
  Frames(1);
  // An ended touch stays in the list for one frame so that game code can see the Ended phase, and
  // is gone in the next.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TapBetweenFramesShowsAsEndedAndCancelAsCanceled) {
  Input::PointerDown(1, {5, 5});
  Input::PointerUp(1, {5, 5});
  Input::PointerDown(2, {7, 7});
  // Pointer 1 is already up, so the cancel touches only pointer 2 and the first keeps its Ended
  // phase.
  Input::CancelAllPointers();
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

// Writes each callback down as text, so one vector comparison checks order, kind and pointer id
// together.
struct Recorder : PointerListener {
  std::vector<std::string> events;
  void OnPointerDown(int id, Vector2) override { events.push_back("down " + std::to_string(id)); }
  void OnPointerMove(int id, Vector2) override { events.push_back("move " + std::to_string(id)); }
  void OnPointerUp(int id, Vector2) override { events.push_back("up " + std::to_string(id)); }
  void OnPointerCancel(int id) override { events.push_back("cancel " + std::to_string(id)); }
  void OnInputReset() override { events.push_back("reset"); }
};

TEST_F(InputTest, PointerEventsReachTheListenerAndBadOnesAreReported) {
  Recorder rec;
  Input::SetPointerListener(&rec);
  LogCapture log;
  Input::PointerMove(1, {1, 1});  // hovering: no press, no event
  Input::PointerDown(1, {1, 1});
  Input::PointerMove(1, {2, 2});
  Input::PointerDown(1, {3, 3});  // missed release: the old press is cancelled
  Input::PointerUp(1, {3, 3});
  Input::PointerUp(1, {3, 3});  // not down any more
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"down 1", "move 1", "cancel 1", "down 1", "up 1"}));
  // The two warnings are for the second press without a release and for the second release; the
  // hovering move is silent.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Also when no frame ran since the last reset (the frame counter is 0 before and after it),
// so what one test held never reaches the next.
TEST_F(InputTest, EngineResetDropsHeldValuesAndPointers) {
  for (int framesBefore : {2, 0}) {
    SCOPED_TRACE("frames before the reset: " + std::to_string(framesBefore));
    Recorder rec;
    Input::SetPointerListener(&rec);
    int src = Input::NewSourceId();
    Input::SetAxisValue(src, "Fire2", 1.f);
    Input::PointerDown(4, {1, 1});
    Frames(framesBefore);
    // With no frame run, the press is held by its source but not yet sampled, so the button still
    // reads false.
    EXPECT_EQ(Input::GetButton("Fire2"), framesBefore > 0);
    Engine::Reset();
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_FALSE(Input::IsPointerDown(4));
    EXPECT_EQ(rec.events.back(), "reset");
    // A frame after the reset would sample the value again if the source still held it, so this
    // proves the held value itself is gone.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Fire2"), 0.f);
    EXPECT_EQ(Input::touchCount(), 0);
    // The recorder lives for one pass of the loop and must be unhooked before it goes out of
    // scope.
    Input::SetPointerListener(nullptr);
    Engine::Reset();
  }
}

// A recording must hold what was fed in from outside, not what the engine did in answer: a
// press that a UI handler answers by holding an axis is one event, or a replay would hold the
// axis twice.
TEST_F(InputTest, ObserverSeesOnlyCallsFromOutside) {
  struct Recorder : InputObserver {
    std::vector<InputEvent::Kind> kinds;
    std::vector<std::string> names;
    void OnInput(const InputEvent& e) override {
      kinds.push_back(e.kind);
      names.emplace_back(e.name);
    }
  } recorder;
  // Answers a press by holding an axis from inside the callback, the kind of nested call the
  // observer must not report.
  struct Answering : PointerListener {
    int source = 0;
    void OnPointerDown(int, Vector2) override { Input::SetAxisValue(source, "Fire1", 1.f); }
    void OnPointerMove(int, Vector2) override {}
    void OnPointerUp(int, Vector2) override { Input::ReleaseAxis(source, "Fire1"); }
    void OnPointerCancel(int) override {}
  } widget;
  // This source is created before the observer is set, so it leaves no event; the one created
  // after it is the NewSource in the list.
  widget.source = Input::NewSourceId();
  Input::SetPointerListener(&widget);
  Input::SetObserver(&recorder);
  const int source = Input::NewSourceId();
  Input::SetAxisValue(source, "Mouse X", 0.25f);
  Input::PointerDown(3, {10, 20});
  Input::PointerUp(3, {10, 20});
  Input::ReleaseSource(source);
  Input::SetObserver(nullptr);
  Input::PointerDown(4, {1, 1});  // no longer observed

  using K = InputEvent::Kind;
  // SetAxis appears once, for "Mouse X"; the widget's writes and releases of "Fire1" are absent.
  EXPECT_EQ(recorder.kinds, (std::vector<K>{K::NewSource, K::SetAxis, K::PointerDown, K::PointerUp,
                                            K::ReleaseSource}));
  EXPECT_EQ(recorder.names[1], "Mouse X");
}

}  // namespace
}  // namespace sc
