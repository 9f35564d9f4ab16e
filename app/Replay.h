#pragma once
// Recordings of a headless run that play back to the same end.
//
// `--record FILE` writes the run's settings (scene, mode played, frame count and length, the
// random state, the city's layout number, the build), the saved values it started from, every
// input event fed in from outside the engine with the frame before which it came, and the end
// state: the saved values, the positions of the player and of the population, and the log lines
// the frames wrote. `--replay FILE` starts from the same saved values in memory (the player's
// own save is never touched), feeds the same events before the same frames with no scripted
// player, and compares the end state with the recorded one; a difference is one line naming
// the first thing that differs and, when the recording came from another build, that build.
//
// The file is plain text, one item a line, so a bug report can attach it and a person can
// read it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/services/KeyValueStore.h"

namespace sc::app {

// The build this binary is, as recordings name it.
const char* BuildId();

struct ReplayEvent {
  int frame = 0;  // -1: before the first frame
  InputEvent::Kind kind = InputEvent::Kind::SetAxis;
  int id = 0;
  std::string name;
  float value = 0.f;
  Vector2 position;
};

struct ReplayPosition {
  std::string label;  // "player" or "item <name>"
  Vector3 position;
};

// What a run ends with; recorded and compared.
struct ReplayEnd {
  std::vector<SavedValue> saved;
  std::vector<ReplayPosition> positions;
  std::vector<std::string> log;  // "I text", "W text", "E text"
};

// The drawing surface's size from `frame` on (a desktop window, resized or not); taps land
// on the same widgets only on the same size.
struct ReplayScreen {
  int frame = 0;
  int width = 0;
  int height = 0;
};

struct ReplayFile {
  std::string build;
  std::string scene;  // empty: the content's first scene
  std::string play;   // what --play named, for the record
  std::string ads;    // the ad simulators' settings (--ads)
  int frames = 0;
  double frameSeconds = 1.0 / 60.0;
  uint32_t randomState = 0;
  uint32_t layout = 0;
  std::vector<SavedValue> start;
  std::vector<ReplayEvent> events;  // in the order they were fed in
  std::vector<ReplayScreen> screens;  // none: the headless 1280 x 720
  ReplayEnd end;
};

bool WriteReplay(const ReplayFile& replay, const std::filesystem::path& path, std::string& error);
// Nullopt, with the file, line and what is wrong in `error`, for a file that is not a recording.
std::optional<ReplayFile> ReadReplay(const std::filesystem::path& path, std::string& error);

// Empty when `actual` matches `expected` (positions within `tolerance` metres per axis), else
// the first difference, e.g. "saved value CoinsEarned: i:51200 vs i:50000".
std::string CompareEnds(const ReplayEnd& expected, const ReplayEnd& actual, float tolerance);

// The end state of the game as it is now: the current store's values, the player's position and
// every active population item's, in scene order.
ReplayEnd CaptureEnd();

// Collects the events fed into Input while it is capturing (the app's scripted player and event
// loop, between frames), and the log lines written while the frames run.
class ReplayRecorder final : public InputObserver {
 public:
  ReplayRecorder();
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Events seen from now on are recorded as coming before `frame`, until StopCapture().
  void CaptureBefore(int frame);
  void StopCapture();
  // Log lines count only while the frames run: what the scripted player says between frames
  // is not part of the game.
  void InFrame(bool on) { inFrame_ = on; }

  void OnInput(const InputEvent& event) override;

  std::vector<ReplayEvent> TakeEvents() { return std::move(events_); }
  std::vector<std::string> TakeLog();

 private:
  struct LogState;
  std::vector<ReplayEvent> events_;
  int frame_ = 0;
  bool inFrame_ = false;
  LogState* log_;
  int sink_;
};

// Feeds a recording's events back. Source ids the recording took are mapped onto the ids this
// run hands out, so widgets that take ids of their own do not clash.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(const std::vector<ReplayEvent>& events) : events_(events) {}
  // Feeds the events recorded before `frame` (-1: before the first frame).
  void BeforeFrame(int frame);

 private:
  int Source(int recorded);
  const std::vector<ReplayEvent>& events_;
  size_t next_ = 0;
  std::map<int, int> sources_;
};

}  // namespace sc::app
