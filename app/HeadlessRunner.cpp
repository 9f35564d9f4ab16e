#include "app/HeadlessRunner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <string_view>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/JsonlAnalytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/ads/AdsSimulatorSettings.h"

namespace sc::app {
namespace {

// The longest run asked for by --frames or --seconds: about 19 days of game time at 60 frames
// a second, well inside the int frame counters.
constexpr int kMaxFrames = 100'000'000;

// A whole number in [low, high], digits only (a '-' for a signed T): no spaces, no '+', no
// fraction or exponent, nothing after it.
template <typename T>
bool ParseWhole(std::string_view text, T low, T high, T& value) {
  T parsed{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

// A finite decimal number taking the whole text.
bool ParseFinite(std::string_view text, double& value) {
  double parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: shiftcity [options]\n"
         "  --headless          no window, no GL, no sound: fixed steps as fast as possible\n"
         "  --autoplay          a scripted player drives the game (window or headless)\n"
         "  --play MODE         autoplay that plays the career (its levels and bosses) or\n"
         "                      buys and plays freeplay, or plays race mode (race), or\n"
         "                      takes three penalties in the gameplay scene (football)\n"
         "  --scene NAME        the first scene (default: the content's first scene)\n"
         "  --frames N          stop after N frames (headless default 600)\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --screenshot FILE   render the frames, write FILE as PNG, exit (default 30 frames)\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --fullscreen        fill the screen\n"
         "  --mute              no sound\n"
         "  --no-vsync          do not wait for the display between frames\n"
         "  --show-help         start with the controls overlay shown (F1 toggles it)\n"
         "  --graphics LEVEL    low, medium or high for this run (default: the saved setting)\n"
         "  --skinning WHERE    gpu (default) or cpu: where characters are skinned\n"
         "  --tap NAME[@FRAME]  tap the UI object NAME at FRAME (default 10)\n"
         "  --save DIR          the save folder\n"
         "  --ads K=V,...       ad simulator settings (fill=0.5, online=0, ...)\n"
         "  --seed N            repeatable random sequences\n";
}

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
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--play") {
      if (!value(o.play)) return std::nullopt;
      if (o.play != "career" && o.play != "freeplay" && o.play != "race" &&
          o.play != "football") {
        error = "--play needs career, freeplay, race or football, not '" + o.play + "'";
        return std::nullopt;
      }
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--show-help") {
      o.showHelp = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find_first_of("xX");
      const std::string_view text = v;
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(text.substr(0, x), 64, 16384, w) ||
          !ParseWhole(text.substr(x + 1), 64, 16384, h)) {
        error = "--size needs WIDTHxHEIGHT (64..16384 each), not '" + v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--tap") {
      if (!value(v)) return std::nullopt;
      auto at = v.rfind('@');
      o.tapObject = v.substr(0, at);
      if (at != std::string::npos) {
        if (!ParseWhole(std::string_view(v).substr(at + 1), 0, kMaxFrames, o.tapFrame)) {
          error = "--tap needs NAME or NAME@FRAME with FRAME a whole number from 0 to " +
                  std::to_string(kMaxFrames) + ", not '" + v + "'";
          return std::nullopt;
        }
      }
      if (o.tapObject.empty()) {
        error = "--tap needs the name of a UI object";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      int frames = 0;
      if (!ParseWhole(std::string_view(v), 1, kMaxFrames, frames)) {
        error = "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) +
                ", not '" + v + "'";
        return std::nullopt;
      }
      o.frames = frames;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      // The loops turn seconds into a frame count rounded to the nearest frame; it must come
      // to at least one frame and fit the counters.
      double seconds = 0;
      const bool parsed = ParseFinite(v, seconds);
      const double frames = seconds / o.frameSeconds + 0.5;
      if (!parsed || frames < 1 || frames >= kMaxFrames + 1.0) {
        error = "--seconds needs a time that lasts 1 to " + std::to_string(kMaxFrames) +
                " frames of 1/60 s, not '" + v + "'";
        return std::nullopt;
      }
      o.seconds = seconds;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint32_t state = 0;
      if (!ParseWhole(std::string_view(v), uint32_t{0}, UINT32_MAX, state)) {
        error = "--seed needs a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not '" +
                v + "'";
        return std::nullopt;
      }
      o.randomState = state;
    } else if (a == "--graphics") {
      if (!value(o.graphics)) return std::nullopt;
      if (o.graphics != "low" && o.graphics != "medium" && o.graphics != "high") {
        error = "--graphics needs low, medium or high, not '" + o.graphics + "'";
        return std::nullopt;
      }
    } else if (a == "--skinning") {
      if (!value(v)) return std::nullopt;
      if (v != "gpu" && v != "cpu") {
        error = "--skinning needs gpu or cpu, not '" + v + "'";
        return std::nullopt;
      }
      o.gpuSkinning = v == "gpu";
    } else if (a == "--ads") {
      if (!value(o.adsSettings)) return std::nullopt;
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
  if (o.headless && o.screenshot) {
    error = "--screenshot needs the window; it cannot be combined with --headless";
    return std::nullopt;
  }
  return o;
}

bool StartGame(const RunnerOptions& options, std::ostream& out) {
  content::RegisterAll();
  // Without a fixed random state every run plays differently; the app is the one place that may
  // read the wall clock for it.
  Random::InitState(options.randomState.value_or(static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}())));

  if (options.memoryStore) {
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  } else {
    // Not value_or: the default folder is created when it is computed, so it is computed only
    // when it is the one in use.
    std::filesystem::path folder =
        options.saveFolder ? *options.saveFolder : SqliteStore::DefaultFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    KeyValueStore::SetCurrent(std::make_unique<SqliteStore>(folder));
    Analytics::SetCurrent(std::make_unique<JsonlAnalytics>(folder / JsonlAnalytics::kFileName));
  }

  // The ad simulators' settings apply before the game's start-up hooks bring the networks up.
  if (!options.adsSettings.empty()) {
    if (auto error = AdsSimulatorSettings::Apply(options.adsSettings)) {
      out << "error: --ads: " << *error << "\n";
      return false;
    }
  }
  content::InstallStartupHooks();

  std::string scene = options.scene.empty() ? content::FirstScene() : options.scene;
  if (!SceneManager::LoadSceneAsync(scene)) {
    out << "error: no scene named '" << scene << "'\n";
    return false;
  }
  return true;
}

void FinishGame(int frames, double wallSeconds, std::ostream& out) {
  double simulated = Time::unscaledTimeAsDouble();
  std::string active = SceneManager::GetActiveScene().name();
  Engine::Shutdown();

  out << "frames: " << frames << "\n";
  out << "simulated_s: " << simulated << "\n";
  out << "wall_s: " << wallSeconds << "\n";
  out << "speed_ratio: " << (wallSeconds > 0 ? simulated / wallSeconds : 0.0) << "\n";
  out << "scene: " << active << "\n";
  out << "log_errors: " << Log::errorCount() << "\n";
}

int RunHeadless(const RunnerOptions& options, std::ostream& out) {
  if (!StartGame(options, out)) return 1;
  // Nothing is drawn headless: characters pose their bones and bounds only, unless
  // `--skinning cpu` asks for the vertex work as the fallback renderer does it.
  SkinnedMeshRenderer::skinOnGpu(options.gpuSkinning);

  int frames = options.frames.value_or(600);
  if (options.seconds) frames = static_cast<int>(*options.seconds / options.frameSeconds + 0.5);

  Autoplay driver(options);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    driver.BeforeFrame(i);
    Engine::Tick(options.frameSeconds);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  driver.Finish();
  FinishGame(frames, wall, out);
  return 0;
}

}  // namespace sc::app
