#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdlib>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/services/JsonlAnalytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"

namespace sc::app {
namespace {

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty();
}

}  // namespace

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RunnerOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double number = 0;
    if (a == "--headless" || a == "--autoplay") {
      continue;  // this build always runs headless
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--frames" || a == "--seconds" || a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, number) || number < 0) {
        error = a + " needs a non-negative number, not '" + v + "'";
        return std::nullopt;
      }
      if (a == "--frames") o.frames = static_cast<int>(number);
      if (a == "--seconds") o.seconds = number;
      if (a == "--seed") o.randomState = static_cast<uint32_t>(number);
    } else if (a == "--save") {
      if (!value(v)) return std::nullopt;
      o.saveFolder = v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (o.frames && o.seconds) {
    error = "give --frames or --seconds, not both";
    return std::nullopt;
  }
  return o;
}

int RunHeadless(const RunnerOptions& options, std::ostream& out) {
  content::RegisterAll();
  if (options.randomState) Random::InitState(*options.randomState);

  if (options.memoryStore) {
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  } else {
    std::filesystem::path folder = options.saveFolder.value_or(SqliteStore::DefaultFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder));
    Analytics::SetCurrent(std::make_unique<JsonlAnalytics>(folder / JsonlAnalytics::kFileName));
  }

  std::string scene = options.scene.empty() ? content::FirstScene() : options.scene;
  if (!SceneManager::LoadSceneAsync(scene)) {
    out << "error: no scene named '" << scene << "'\n";
    return 1;
  }

  int frames = options.frames.value_or(600);
  if (options.seconds) frames = static_cast<int>(*options.seconds / options.frameSeconds + 0.5);

  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) Engine::Tick(options.frameSeconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double simulated = Time::unscaledTimeAsDouble();
  std::string active = SceneManager::GetActiveScene().name();
  Engine::Shutdown();

  out << "frames: " << frames << "\n";
  out << "simulated_s: " << simulated << "\n";
  out << "wall_s: " << wall << "\n";
  out << "speed_ratio: " << (wall > 0 ? simulated / wall : 0.0) << "\n";
  out << "scene: " << active << "\n";
  out << "log_errors: " << Log::errorCount() << "\n";
  return 0;
}

}  // namespace sc::app
