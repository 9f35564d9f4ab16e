/*
 * Checks that a recording written to a text file reads back unchanged, that malformed files are
 * refused with an exact message, that two run ends are compared with the first difference named,
 * and that captured input plays back before the same frames. Sample() feeds both the file test and
 * the comparison test, and ExpectSame() leaves the end part to CompareEnds(). The input test works
 * on the static state of Input, so capture, reset and playback must come in that order, and its
 * fixture clears the state afterwards.
 */
#include <gtest/gtest.h>

#include "app/Replay.h"
#include "engine/input/Input.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

namespace fs = std::filesystem;
using sc::testing::TempFolder;
using sc::testing::WriteFile;
using K = InputEvent::Kind;

ReplayFile Sample() {
  ReplayFile r;
  r.build = "abc123+0f0f";
  r.scene = "Gameplay";
  r.play = "career";
  r.ads = "fill=0.5,online=0";
  r.frames = 600;
  r.frameSeconds = 1.0 / 60.0;
  // Above 2147483647, the largest signed 32-bit value, so reading it through a signed int would
  // not give it back.
  r.randomState = 4000000000u;
  r.layout = 20240611u;
  // The second key holds a space, an equals sign and a percent sign, while a start line has the
  // form key=i:N, so the key must be kept apart from the syntax around it.
  r.start = {{"CoinsEarned", false, 50000, 0.f}, {"odd key=%", false, -1, 0.f}};
  // Frames must not decrease, because the reader refuses events out of frame order; two events at
  // the same frame are fine. Frame -1 comes before frame 0.
  r.events = {{-1, K::NewSource, 3, "", 0.f, {}},
              {0, K::SetAxis, 3, "Mouse X", 0.1f, {}},
              {0, K::PointerDown, 1000, "", 0.f, {640.5f, 360.25f}},
              {2, K::PointerUp, 1000, "", 0.f, {640.5f, 360.25f}},
              {5, K::ReleaseAxis, 3, "Mouse X", 0.f, {}},
              {7, K::ReleaseSource, 3, "", 0.f, {}},
              {8, K::PointerMove, 1, "", 0.f, {1, 2}},
              {9, K::PointerCancel, 1, "", 0.f, {}},
              {9, K::CancelAllPointers, 0, "", 0.f, {}}};
  r.end.saved = {{"RaceLevelBestTime", true, 0, 41.3f}};
  // The label is the last part of its line, after X Y Z, and may contain spaces. 1e-7 would turn
  // into 0 if written with a few fixed decimals.
  r.end.positions = {{"player", {1.5f, 0.f, -3.25f}}, {"item Car (2)", {1e-7f, 2.f, 3.f}}};
  // The line break inside the second entry must not split it in two in a file that is read line by
  // line.
  r.end.log = {"I Career : started", "E 50% done\nsecond line"};
  return r;
}

void ExpectSame(const ReplayFile& a, const ReplayFile& b) {
  EXPECT_EQ(a.build, b.build);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.play, b.play);
  EXPECT_EQ(a.ads, b.ads);
  EXPECT_EQ(a.frames, b.frames);
  // Compared exactly, so 1/60 has to be written with enough digits to give the same double.
  EXPECT_EQ(a.frameSeconds, b.frameSeconds);
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.layout, b.layout);
  EXPECT_EQ(a.start, b.start);
  // On a mismatch ASSERT leaves this helper before the loop can index past the end of b.events.
  ASSERT_EQ(a.events.size(), b.events.size());
  for (size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i].frame, b.events[i].frame) << i;
    EXPECT_EQ(a.events[i].kind, b.events[i].kind) << i;
    EXPECT_EQ(a.events[i].id, b.events[i].id) << i;
    EXPECT_EQ(a.events[i].name, b.events[i].name) << i;
    EXPECT_EQ(a.events[i].value, b.events[i].value) << i;
    EXPECT_EQ(a.events[i].position, b.events[i].position) << i;
  }
  EXPECT_EQ(CompareEnds(a.end, b.end, 0.f), "");
}

TEST(ReplayTest, FileReadsBackExactly) {
  TempFolder dir;
  std::string error;
  ASSERT_TRUE(WriteReplay(Sample(), dir / "a.replay", error)) << error;
  auto back = ReadReplay(dir / "a.replay", error);
  ASSERT_TRUE(back) << error;
  ExpectSame(Sample(), *back);

  // Empty strings and lists must survive too. Only frames is set, because the reader refuses a
  // count of 0.
  ReplayFile empty;
  empty.frames = 1;
  ASSERT_TRUE(WriteReplay(empty, dir / "b.replay", error)) << error;
  back = ReadReplay(dir / "b.replay", error);
  ASSERT_TRUE(back) << error;
  ExpectSame(empty, *back);
}

TEST(ReplayTest, RefusesFilesThatAreNotRecordingsWithFileAndLine) {
  struct Case {
    std::string text;
    const char* error;  // after "<file>:"
  } cases[] = {
      {"", "1: not a recording (its first line is not 'shiftcity replay 1')"},
      {"shiftcity replay 2\n", "1: not a recording (its first line is not 'shiftcity replay 1')"},
      {"shiftcity replay 1\nframes 3\n", " cut short (no 'end' line)"},
      {"shiftcity replay 1\nframes 0\nend\n", "2: frames needs a count"},
      {"shiftcity replay 1\nframes 3\nevent 1 jump 3\nend\n", "3: an event needs FRAME KIND ID"},
      {"shiftcity replay 1\nframes 3\nevent 1 axis 3 Vertical\nend\n",
       "3: wrong values for a 'axis' event"},
      {"shiftcity replay 1\nframes 3\nevent 1 axis 3 Vertical nan\nend\n",
       "3: wrong values for a 'axis' event"},
      {"shiftcity replay 1\nframes 3\nevent 2 cancel 1\nevent 1 cancel 1\nend\n",
       "4: events out of frame order"},
      {"shiftcity replay 1\nframes 3\nstart CoinsEarned=50\nend\n",
       "3: not key=i:N or key=f:X: 'CoinsEarned=50'"},
      {"shiftcity replay 1\nframes 3\nend_position 1 2 player\nend\n",
       "3: end_position needs X Y Z LABEL"},
      {"shiftcity replay 1\nframes 3\nwarp 9\nend\n", "3: unknown item 'warp'"},
      {"shiftcity replay 1\nframes 3\nend\nframes 4\n", "4: text after 'end'"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const fs::path file = dir / "x.replay";
    WriteFile(file, c.text);
    std::string error;
    EXPECT_FALSE(ReadReplay(file, error)) << c.text;
    EXPECT_EQ(error, file.string() + ":" + c.error) << c.text;
  }
}

TEST(ReplayTest, ComparesEndsAndNamesTheFirstDifference) {
  const ReplayEnd base = Sample().end;
  struct Case {
    const char* what;
    std::function<void(ReplayEnd&)> change;
    const char* difference;
  } cases[] = {
      {"nothing", [](ReplayEnd&) {}, ""},
      {"float noise", [](ReplayEnd& e) { e.positions[0].position.x += 1e-4f; }, ""},
      {"a saved value", [](ReplayEnd& e) { e.saved[0].floatValue = 40.f; },
       "saved value RaceLevelBestTime: f:41.2999992 vs f:40"},
      {"a saved key more",
       [](ReplayEnd& e) {
         e.saved.push_back({"Z", false, 1, 0.f});
       },
       "saved value Z: none vs i:1"},
      {"a position", [](ReplayEnd& e) { e.positions[1].position.z = 3.5f; },
       "position 2: item Car (2) at (1e-07, 2, 3) vs item Car (2) at (1e-07, 2, 3.5)"},
      {"a lost item", [](ReplayEnd& e) { e.positions.pop_back(); }, "2 positions vs 1"},
      {"a log line", [](ReplayEnd& e) { e.log[0] = "I Career : won"; },
       "log line 1: 'I Career : started' vs 'I Career : won'"},
      {"a log line more", [](ReplayEnd& e) { e.log.push_back("I x"); }, "2 log lines vs 3"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    ReplayEnd changed = base;
    c.change(changed);
    // With a tolerance of 0.001 the x moved by 0.0001 counts as equal, while z going from 3 to 3.5
    // does not. Messages count from 1, so positions[1] is reported as position 2.
    EXPECT_EQ(CompareEnds(base, changed, 1e-3f), c.difference) << c.what;
  }
}

class ReplayInputTest : public test::EngineFixture {
 protected:
  // Runs even when an ASSERT ends the test early, so no observer or held axis reaches the next
  // test.
  void TearDown() override {
    Input::SetObserver(nullptr);
    Input::ResetState();
    EngineFixture::TearDown();
  }
};

// The recorder keeps each event with the frame it came before; the player feeds them back
// before the same frames, with the sources the recording took mapped onto fresh ones.
TEST_F(ReplayInputTest, RecordedEventsPlayBackBeforeTheirFrames) {
  std::vector<ReplayEvent> events;
  {
    ReplayRecorder recorder;
    recorder.CaptureBefore(-1);
    const int source = Input::NewSourceId();
    // Events that follow carry this frame number until the next call, so the axis change below is
    // stored at frame 0 and the release at frame 3.
    recorder.CaptureBefore(0);
    Input::SetAxisValue(source, "Vertical", 0.75f);
    recorder.CaptureBefore(3);
    Input::ReleaseSource(source);
    recorder.StopCapture();
    Input::SetAxisValue(source, "Horizontal", 1.f);  // not captured
    events = recorder.TakeEvents();
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].frame, -1);
  EXPECT_EQ(events[1].frame, 0);
  EXPECT_EQ(events[2].frame, 3);
  // Drops what the capture left behind, such as the Horizontal value, so playback alone can move
  // Vertical.
  Input::ResetState();

  const int taken = Input::NewSourceId();  // this run hands out other ids
  ReplayPlayer player(events);
  player.BeforeFrame(-1);
  std::vector<float> vertical;
  for (int frame = 0; frame < 5; ++frame) {
    // The events go in first, then the frame runs, and only then is the axis read.
    player.BeforeFrame(frame);
    Frames(1);
    vertical.push_back(Input::GetAxis("Vertical"));
  }
  // Set before frame 0, the axis holds 0.75 through frames 0, 1 and 2; the release before frame 3
  // makes it 0 for frames 3 and 4.
  EXPECT_EQ(vertical, (std::vector<float>{0.75f, 0.75f, 0.75f, 0.f, 0.f}));
  EXPECT_EQ(Input::SourceValue(taken, "Vertical"), 0.f) << "a source of this run was left alone";
}

}  // namespace
}  // namespace sc::app
