#pragma once
// Plays the game without a window: loads a scene and ticks fixed steps as fast as it can, then
// prints a summary whose last lines scripts can read:
//   frames: N / simulated_s: S / wall_s: W / speed_ratio: S/W / scene: NAME / log_errors: E
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Replay.h"

#include "engine/services/KeyValueStore.h"

namespace sc::app {

struct RunnerOptions {
  std::string scene;          // empty: the content's first scene
  std::optional<int> frames;  // one of frames / seconds; default 600 frames
  std::optional<double> seconds;
  double frameSeconds = 1.0 / 60.0;
  std::optional<std::filesystem::path> saveFolder;
  std::optional<uint32_t> randomState;
  std::string adsSettings;    // --ads key=value,... for the ad network simulators
  std::string storeSettings;  // --store outcomes,...: the simulated in-app store's answers
  bool memoryStore = false;   // tests: nothing written to disk
  bool headless = false;      // no window, no GL, no sound
  bool autoplay = false;      // a scripted player drives the input
  // With autoplay: "career" plays Career levels (boss fights included) through their success
  // screens; "freeplay" buys Freeplay from the main menu and plays it; "popups" answers every
  // pop-up, buys in the shop and pauses play, "popups-again" checks on the same save what a
  // restart keeps; "soak" goes round menus, city and races for the whole run and judges its
  // memory and counts (app/SoakAutoplay.h). Empty: the usual round.
  std::string play;
  // Desktop only. Without --frames/--seconds the window runs until it is closed.
  std::optional<std::filesystem::path> screenshot;  // write a PNG after the last frame, exit
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool mute = false;
  bool vsync = true;
  bool showHelp = false;  // start with the controls overlay shown (F1 toggles it)
  // "low", "medium" or "high" for this run, over the saved graphics preset; empty: the saved.
  std::string graphics;
  // Desktop only: skin characters in the vertex shader (the default) or on the CPU.
  bool gpuSkinning = true;
  // Taps the UI object of this name (the centre of its screen rectangle) at frame `tapFrame`,
  // through the same path a finger takes; scripts and tests use it.
  std::string tapObject;
  int tapFrame = 10;
  // Each further --tap, in the order given (screenshots of screens a few taps deep).
  std::vector<std::pair<std::string, int>> laterTaps;
  // Headless only: write a recording of the run (app/Replay.h), or play one back instead of
  // any other settings.
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  // The crash test's commit log (app/CommitLog.h): every commit of the save is logged to it.
  std::optional<std::filesystem::path> commitLog;
  // Checks this save folder against --commit-log instead of running the game.
  std::optional<std::filesystem::path> checkSave;
  // A memory store holding these values instead of the save folder (what a replay starts from).
  std::optional<std::vector<SavedValue>> startValues;
  // --set KEY=VALUE: whole-number values written into the save before the first scene, so a
  // run can start where a player's save stood (a later Career level, a bought mode).
  std::vector<SavedValue> setValues;
  // --until TEXT: the run ends with the frame in which a log line containing TEXT is written
  // (a flow that has reached its goal need not play out its whole time).
  std::string until;
};

// The usage text printed by --help.
const char* UsageText();

// --list-scenes: the game's scene names, one per line, in build order.
void ListScenes(std::ostream& out);

// Parses the runner's options; on a bad option returns nullopt and writes why to `error`.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error);

// Runs and returns the process exit code (0, or 1 when the scene could not be loaded).
int RunHeadless(const RunnerOptions& options, std::ostream& out);

// The parts both loops share. StartGame registers the content, opens the save store and asks
// for the first scene (false, with a line on `out`, when there is no such scene); FinishGame
// shuts the engine down and prints the summary lines.
bool StartGame(const RunnerOptions& options, std::ostream& out);
// The saved values the store held when StartGame opened it.
const std::vector<SavedValue>& OpenedValues();
// Takes them again: the window saves its graphics preset before the first frame, and a
// recording starts from the values the first frame saw.
void RetakeOpenedValues();
void FinishGame(int frames, double wallSeconds, std::ostream& out);

// Without a fixed random state every run plays differently; the app is the one place that may
// read the wall clock for it.
uint32_t FreshRandomState();

// Both loops set the drawing surface's size through this: the cameras' and the canvas's.
void SetScreenSize(int width, int height);

// The recording of a run that has just played `frames` frames: its settings, the events the
// recorder caught, the screen sizes it ran at and the end state as it is now. SaveRecording
// writes it and prints the "recorded:" line (false, with an error line, when it cannot).
ReplayFile TakeRecording(const RunnerOptions& run, ReplayRecorder& recorder, int frames,
                         std::vector<ReplayScreen> screens);
bool SaveRecording(const ReplayFile& recording, const std::filesystem::path& path,
                   std::ostream& out);

// Prints, once, how long the program took from its start to the first frame that shows the main
// menu, without the time the loading screen was up (its bar has a designed length of real
// time). Runs that go to a level or the opening cutscenes first print nothing.
class ColdStartClock {
 public:
  // After each frame `frame` (0 = the first) is done, drawn included.
  void AfterFrame(int frame, std::ostream& out);

 private:
  bool done_ = false;
  double loadingSeconds_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace sc::app
