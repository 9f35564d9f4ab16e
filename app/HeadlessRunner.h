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
  std::string scene;              // empty: the content's first scene
  std::optional<int> frames;      // one of frames / seconds; default 600 frames
  std::optional<double> seconds;
  double frameSeconds = 1.0 / 60.0;
  std::optional<std::filesystem::path> saveFolder;
  std::optional<uint32_t> randomState;
  bool memoryStore = false;       // tests: nothing written to disk
};

// Parses the runner's options; on a bad option returns nullopt and writes why to `error`.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error);

// Runs and returns the process exit code (0, or 1 when the scene could not be loaded).
int RunHeadless(const RunnerOptions& options, std::ostream& out);

}  // namespace sc::app
