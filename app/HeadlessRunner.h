#pragma once
// Plays the game without a window: loads a scene and ticks fixed steps as fast as it can, then
// prints a summary whose last lines scripts can read:
//   frames: N / simulated_s: S / wall_s: W / speed_ratio: S/W / scene: NAME / log_errors: E
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
  // restart keeps. Empty: the usual round.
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
};

// The usage text printed by --help.
const char* UsageText();

// Parses the runner's options; on a bad option returns nullopt and writes why to `error`.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error);

// Runs and returns the process exit code (0, or 1 when the scene could not be loaded).
int RunHeadless(const RunnerOptions& options, std::ostream& out);

// The parts both loops share. StartGame registers the content, opens the save store and asks
// for the first scene (false, with a line on `out`, when there is no such scene); FinishGame
// shuts the engine down and prints the summary lines.
bool StartGame(const RunnerOptions& options, std::ostream& out);
void FinishGame(int frames, double wallSeconds, std::ostream& out);

}  // namespace sc::app
